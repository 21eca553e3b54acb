#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 only, with gzip for the large files when the browser
accepts it (the .gz files beside them are made once, when missing or older)."""
import argparse
import gzip
import http.server
import os
import pathlib
import shutil

COMPRESSED = {".wasm", ".data", ".js", ".html"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def send_head(self):
        path = pathlib.Path(self.translate_path(self.path))
        gz = path.with_name(path.name + ".gz")
        if (path.suffix in COMPRESSED and path.is_file() and gz.is_file()
                and "gzip" in self.headers.get("Accept-Encoding", "")):
            f = open(gz, "rb")
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(str(path)))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return f
        return super().send_head()

    def log_message(self, format, *args):
        pass


def compress(root):
    for path in root.iterdir():
        if path.suffix not in COMPRESSED:
            continue
        gz = path.with_name(path.name + ".gz")
        if gz.exists() and gz.stat().st_mtime >= path.stat().st_mtime:
            continue
        with open(path, "rb") as src, gzip.open(gz, "wb", compresslevel=9) as dst:
            shutil.copyfileobj(src, dst)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", default=os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    root = pathlib.Path(args.dir)
    compress(root)
    handler = lambda *a, **k: Handler(*a, directory=str(root), **k)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
