#!/usr/bin/env bash
# Style checks run by ./test (and so by CI): clang-format on every C++ file of
# the repository, clang-tidy on the compiled sources. Sourced after setup.sh.

# The repository's C++ files: tracked ones and new ones not yet added (ignored
# files such as build output are left out).
stackmatch_cpp_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc' |
      while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done
  else
    find src tests tools bench \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0
  fi
}

# Fails, naming the files, when any C++ file differs from what clang-format makes of it.
stackmatch_check_format() {
  stackmatch_cpp_files | xargs -0 -r clang-format --dry-run -Werror 2>/dev/null && return 0
  local bad=() f
  while IFS= read -r -d '' f; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done < <(stackmatch_cpp_files)
  if [ ${#bad[@]} -eq 0 ]; then
    echo "clang-format could not check the sources" >&2
    return 1
  fi
  echo "Not formatted with clang-format (fix with: clang-format -i FILE...):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  return 1
}

# The sources clang-tidy looks at: the .cpp files of src/ and tools/ changed
# since this branch left main (or, on main, in its last commit), with the .cpp
# beside each changed header; uncommitted changes count too.
# STACKMATCH_TIDY=all takes every source, STACKMATCH_TIDY=off none. The browser
# page's sources (src/engine/web) are the wasm build's alone: not in these commands.
stackmatch_tidy_sources() {
  local mode=${STACKMATCH_TIDY:-changed} base="" ref f
  if [ "$mode" = all ] || ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    find src tools -name '*.cpp' -not -path 'src/engine/web/*' | sort
    return
  fi
  for ref in main origin/main; do
    if git rev-parse -q --verify "$ref^{commit}" >/dev/null; then
      base=$(git merge-base HEAD "$ref") && break
    fi
  done
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base=$(git rev-parse -q --verify 'HEAD~1^{commit}') || {
      find src tools -name '*.cpp' | sort
      return
    }
  fi
  {
    git diff --name-only "$base" -- src tools
    git ls-files --others --exclude-standard -- src tools
  } | while read -r f; do
    case "$f" in
      *.cpp) echo "$f" ;;
      *.h) echo "${f%.h}.cpp" ;;
    esac
  done | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done | grep -v '^src/engine/web/'
}

# Runs clang-tidy (.clang-tidy at the root) over stackmatch_tidy_sources with
# the compile commands of BUILD_DIR; fails on any finding.
stackmatch_tidy() {
  local dir=$1 jobs=${2:-$(nproc)} out
  [ "${STACKMATCH_TIDY:-changed}" = off ] && return 0
  local files=()
  mapfile -t files < <(stackmatch_tidy_sources)
  if [ ${#files[@]} -eq 0 ]; then
    echo "no changed sources to check"
    return 0
  fi
  echo "clang-tidy on ${#files[@]} source(s)"
  out=$(mktemp)
  if printf '%s\0' "${files[@]}" |
    xargs -0 -P "$jobs" -n 1 clang-tidy -p "$dir" --quiet >"$out" 2>&1; then
    rm -f "$out"
    return 0
  fi
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' "$out" >&2
  rm -f "$out"
  return 1
}
