#!/usr/bin/env python3
"""A local cross-promotion server for testers, on 127.0.0.1 only.

    python3 tools/promo-server/serve.py [--port 8765] [--root DIR]

Serves DIR/adsMore.json (the promotion page's descriptor), DIR/adsFull.json (the pop-up's)
and DIR/image/<name> (icons and pictures); DIR is tools/promo-server/site by default. Point a
run of the game at it with

    build/pawtown --setting crossPromo.pageDescriptorUrl=http://127.0.0.1:8765/adsMore.json \\
                  --setting crossPromo.popupDescriptorUrl=http://127.0.0.1:8765/adsFull.json \\
                  --setting crossPromo.imageServer=http://127.0.0.1:8765

Anything else, and any picture name that is not a plain file name, answers 404.
"""

import argparse
import http.server
import os
import sys
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
TYPES = {".json": "application/json", ".png": "image/png", ".jpg": "image/jpeg",
         ".jpeg": "image/jpeg"}


def resolve(root, path):
    """The file a request path names under root, or None."""
    path = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
    if path in ("/adsMore.json", "/adsFull.json"):
        return os.path.join(root, path[1:])
    if path.startswith("/image/"):
        name = path[len("/image/"):]
        if name in ("", ".", "..") or "/" in name or "\\" in name or "\0" in name:
            return None
        return os.path.join(root, "image", name)
    return None


class Handler(http.server.BaseHTTPRequestHandler):
    root = os.path.join(HERE, "site")

    def do_GET(self):
        file = resolve(self.root, self.path)
        if not file or not os.path.isfile(file):
            self.send_error(404, "not here")
            return
        with open(file, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(file)[1].lower(),
                                                   "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--root", default=os.path.join(HERE, "site"))
    args = parser.parse_args()
    if not os.path.isdir(args.root):
        print("serve.py: no folder " + args.root, file=sys.stderr)
        return 2
    Handler.root = os.path.abspath(args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("cross-promotion server on http://127.0.0.1:%d/ serving %s" % (server.server_port,
                                                                           Handler.root))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
