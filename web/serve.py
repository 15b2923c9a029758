#!/usr/bin/env python3
"""Serves the browser build (build/wasm) on 127.0.0.1 and prints its address.

    web/serve.py [--port N] [DIR]

Port 0 (the default) takes a free port. The first line on standard output is
"Stackmatch: http://127.0.0.1:PORT/", flushed, so that a test can read it.
Only the loopback address is served; nothing is cached, so a rebuilt page
shows at the next reload."""
import argparse
import functools
import http.server
import pathlib
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):  # quiet: the game's own output matters
        pass


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("dir", nargs="?", default=str(root / "build" / "wasm"))
    args = parser.parse_args()
    folder = pathlib.Path(args.dir)
    if not (folder / "index.html").is_file():
        sys.exit(f"serve: no page in {folder}: build the wasm preset first (./play --web)")
    handler = functools.partial(Handler, directory=str(folder))
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        print(f"Stackmatch: http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
