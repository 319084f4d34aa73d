#!/usr/bin/env python3
"""A web server for the end-to-end runs: it serves a folder on 127.0.0.1 only, on a port the
system picks (written to --port-file), logs every request to --log, and stops by itself after
--lifetime seconds. --empty-first PATH N answers the first N requests for PATH with no body
(204), as a connectivity address that gives no byte would."""
import argparse
import http.server
import os
import threading


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=60.0)
    parser.add_argument("--empty-first", nargs=2, metavar=("PATH", "N"))
    args = parser.parse_args()
    empty_path, empty_left = (args.empty_first[0], int(args.empty_first[1])) if args.empty_first else (None, 0)
    lock = threading.Lock()
    log = open(args.log, "a", buffering=1)

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=args.dir, **kw)

        def do_GET(self):
            nonlocal empty_left
            with lock:
                log.write(f"GET {self.path}\n")
                empty = self.path == empty_path and empty_left > 0
                if empty:
                    empty_left -= 1
            if empty:
                self.send_response(204)
                self.end_headers()
                return
            super().do_GET()

        def log_message(self, *a):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, args.port_file)
    threading.Timer(args.lifetime, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
