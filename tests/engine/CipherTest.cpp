// The stored-text cipher: Base64 framing, zero fill, AES-128-CBC, and a check
// against the openssl command as an independent implementation.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/storage/Cipher.h"
#include "support/TestFiles.h"

namespace {

using engine::Base64Decode;
using engine::Base64Encode;
using engine::Cipher;
using engine::CipherError;

// Pins down the text format of the cipher: plain text is filled with zero bytes to whole 16-byte
// blocks, encrypted with AES-128-CBC, then written as Base64 on a single line. The Base64 layer is
// tested first, against fixed vectors and against OpenSSL's decoder on random input, because the
// cipher tests use it to build and measure their data. The cipher tests then cover length, round
// trip, refused input and agreement with the openssl command. They share this one constant key and
// IV pair.
const Cipher kCipher("Tq7mKp2ZxW9bLr4N", "Hc8vFe8LtT5gGv6M");

TEST(Base64, EncodesTheStandardVectorsWithFill) {
  const std::pair<std::string, std::string> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"},
                                                       {std::string("\xfb\xff\xbf", 3), "+/+/"}};
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(Base64Encode(plain), text);
    EXPECT_EQ(Base64Decode(text), plain) << text;
  }
}

TEST(Base64, LongInputHasNoLineBreaks) {
  const std::string text = Base64Encode(std::string(1000, 'x'));
  // 1000 bytes make 334 groups of three, the last one filled up, and 334 * 4 = 1336 characters.
  EXPECT_EQ(text.size(), 1336u);
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(Base64, RejectsWhatIsNotBase64) {
  for (const std::string& bad :
       {std::string("Zg="), std::string("Zg"), std::string("Z==="), std::string("===="),
        std::string("Zm9v\n"), std::string(" Zm9v"), std::string("Zm-v"), std::string("Zg=a"),
        std::string("Zm9vYg==Zm9v"), std::string("Zm9\0", 4)})
    EXPECT_THROW(Base64Decode(bad), CipherError) << bad;
}

// The decoder against OpenSSL's EVP_DecodeBlock on random texts of every
// length around the 32-character steps, whole and with one character spoilt
// anywhere: strict where OpenSSL is lax ("=" or spaces inside), the message
// names the first byte outside the alphabet.
TEST(Base64, DecodesAsOpenSslOnRandomTexts) {
  // The fixed seed gives the same texts and spoilt places on each run, so a failing round can be
  // repeated.
  std::mt19937 rng(17);
  // None of these ten bytes belongs to the Base64 alphabet, so whichever is drawn spoils the text.
  // The zero byte is appended on its own and checks that decoding goes by length, not by a
  // terminator.
  const std::string spoilers = std::string("=-_.\n \t\x80\xff", 9) + std::string(1, '\0');
  for (int round = 0; round < 3000; ++round) {
    std::string plain(std::uniform_int_distribution<size_t>(0, round < 2000 ? 200 : 3000)(rng),
                      '\0');
    for (char& c : plain) c = static_cast<char>(rng());
    const std::string text = Base64Encode(plain);
    SCOPED_TRACE(text.size());
    std::string expect(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(expect.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    // EVP_DecodeBlock counts three bytes for every four characters and turns fill into zero bytes,
    // so the count covers the untrimmed size. For "Zg==" it returns 3, and cutting the fill of 2
    // leaves the one real byte.
    ASSERT_EQ(n, static_cast<int>(expect.size()));
    const size_t fill = text.size() - text.find_last_not_of('=') - 1;
    expect.resize(expect.size() - (text.empty() ? 0 : fill));
    ASSERT_EQ(Base64Decode(text), expect);
    if (text.empty()) continue;
    std::string bad = text;
    // Only places before the fill are chosen; replacing a fill character would be a different
    // fault from the one the message check expects.
    const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1 - fill)(rng);
    bad[at] = spoilers[rng() % spoilers.size()];
    // "=" in the last places is fill, not a fault.
    const size_t body =
        bad.size() - std::min<size_t>(2, bad.size() - bad.find_last_not_of('=') - 1);
    // A "=" put on the last data character can look like proper fill: "Zm9v" becomes "Zm9=", which
    // need not fail at that place, so the round is skipped. "Zg==" spoilt at 1 becomes "Z===",
    // where only the last two count as fill, and offset 1 must be reported.
    if (at >= body) continue;
    try {
      Base64Decode(bad);
      ADD_FAILURE() << "decoded with a spoilt character at " << at;
    } catch (const CipherError& e) {
      EXPECT_EQ(std::string(e.what()),
                "not Base64: unexpected character at offset " + std::to_string(at));
    }
  }
}

TEST(Cipher, ZeroFillDecidesTheLength) {
  EXPECT_EQ(kCipher.Encrypt(""), "");
  EXPECT_EQ(kCipher.Encrypt(std::string(32, 'a')).size(), 44u);
  // 33 bytes fill up to 48, which is 64 characters. Exactly 32 bytes above get no extra block,
  // hence 44.
  EXPECT_EQ(kCipher.Encrypt(std::string(33, 'a')).size(), 64u);
  EXPECT_EQ(kCipher.Encrypt(std::string(1, 'a')).size(), 24u);
  // UTF-8 counts bytes, not characters: 11 two-byte letters are 22 bytes.
  std::string umlauts;
  for (int i = 0; i < 11; ++i) umlauts += "\xc3\xa4";
  EXPECT_EQ(Base64Decode(kCipher.Encrypt(umlauts)).size(), 32u);
}

TEST(Cipher, RoundTripKeepsTheZeroFill) {
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 200u}) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
    std::string expected = text;
    // Rounds up to whole blocks: 17 gives 32, 16 stays 16 and 0 stays 0. Decrypt returns the fill
    // too, so a caller that wants the bare text has to strip the zeros.
    expected.resize((n + 15) / 16 * 16, '\0');
    EXPECT_EQ(kCipher.Decrypt(kCipher.Encrypt(text)), expected) << n;
  }
}

TEST(Cipher, DecryptRejectsBadFraming) {
  EXPECT_THROW(kCipher.Decrypt("not base64!"), CipherError);
  EXPECT_THROW(kCipher.Decrypt(Base64Encode("12345")), CipherError);  // 5 bytes
  EXPECT_THROW(kCipher.Decrypt(Base64Encode(std::string(20, 'x'))), CipherError);
  EXPECT_EQ(kCipher.Decrypt(""), "");
}

// A wrong key is not reported as an error: Decrypt only checks the framing, so the caller has to
// judge whether the result makes sense.
TEST(Cipher, OtherKeyGivesOtherBytesWithoutError) {
  const Cipher other("AAAAAAAAAAAAAAAA", "Hc8vFe8LtT5gGv6M");
  const std::string text = kCipher.Encrypt("{\"lastLv\":5}");
  EXPECT_NE(other.Encrypt("{\"lastLv\":5}"), text);
  // The text is 12 bytes long. Without the cut, the four zero bytes of fill alone would make the
  // strings differ and the check would prove nothing.
  EXPECT_NE(other.Decrypt(text).substr(0, 12), "{\"lastLv\":5}");
}

TEST(Cipher, KeyAndIvMustBe16Bytes) {
  EXPECT_THROW(Cipher("short", "Hc8vFe8LtT5gGv6M"), CipherError);
  EXPECT_THROW(Cipher("Tq7mKp2ZxW9bLr4N", "Hc5mIg0XqV9dFc0BP"), CipherError);
}

// Gives two lowercase digits per byte, the form in which openssl takes -K and -iv; "T" becomes
// "54". Reading the bytes as unsigned keeps the digit index within 0 to 15 for values above 0x7f.
std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(Cipher, MatchesTheOpensslCommand) {
  const std::string key = "Tq7mKp2ZxW9bLr4N", iv = "Hc8vFe8LtT5gGv6M";
  // -nopad switches off openssl's own padding, so its input must already be whole blocks; that is
  // why the text is zero-filled before the call.
  const std::string openssl = "openssl enc -aes-128-cbc -nopad -K " + Hex(key) + " -iv " + Hex(iv);
  for (const std::string& text :
       {std::string("{\"propRecDic\":{\"0\":15,\"1\":10,\"2\":5},\"lastLv\":-1}"),
        std::string(32, 'q'), std::string("\xe2\x9c\x93 done")}) {
    std::string filled = text;
    filled.resize((text.size() + 15) / 16 * 16, '\0');
    // Encrypting: the raw cipher bytes of openssl, Base64 without line breaks.
    const auto enc = testing_support::RunCommand(openssl + " -e -base64 -A", filled);
    ASSERT_EQ(enc.status, 0) << enc.err;
    std::string expected = enc.out;
    while (!expected.empty() && expected.back() == '\n') expected.pop_back();
    EXPECT_EQ(kCipher.Encrypt(text), expected);
    // Decrypting what we wrote gives openssl the zero-filled text back.
    const auto dec =
        testing_support::RunCommand(openssl + " -d -base64 -A", kCipher.Encrypt(text) + "\n");
    ASSERT_EQ(dec.status, 0) << dec.err;
    EXPECT_EQ(dec.out, filled);
  }
}

}  // namespace
