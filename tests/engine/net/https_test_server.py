#!/usr/bin/env python3
"""Local HTTPS server for the HTTP client tests.

Listens on 127.0.0.1 on a free port, prints "PORT <n>" on stdout and serves
until its standard input closes or its lifetime runs out, whichever comes first.

Paths:
  /echo           POST: the multipart fields as JSON; GET: {"method": "GET"}
  /status/<n>     answers with status n and a JSON body
  /delay/<ms>     answers {"delay": ms} after ms milliseconds
  /stall          reads the request and never answers
  /big            a body of 2 MiB with its length announced
  /bigstream      a body of 2 MiB without a length (ends with the connection)
  /redirect       302 to a plain-http address on the same port
  /get_messages   POST: recorded, then answered with the canned reply
  /canned         POST: sets the canned reply from the fields "status",
                  "body" and "delay_ms" (a 3xx status also sends a Location)
  /recorded       GET: the recorded /get_messages requests, oldest first
"""
import argparse
import email
import json
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

BIG = 2 * 1024 * 1024
stopping = threading.Event()
recorded = []
# A good message by default, so that only a failure of the transport can hide it.
canned = {"status": 200, "body": json.dumps({"messages": {"msg": "canned", "gift": "1S"}}), "delay_ms": 0}
lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = 10

    def log_message(self, *args):
        pass

    def send_json(self, status, value, headers=()):
        body = json.dumps(value).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        for name, text in headers:
            self.send_header(name, text)
        self.end_headers()
        self.wfile.write(body)

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0"))
        return self.rfile.read(length) if length > 0 else b""

    def do_GET(self):
        self.route("GET", b"")

    def do_POST(self):
        self.route("POST", self.read_body())

    def route(self, method, body):
        path = self.path
        if path == "/echo":
            self.send_json(200, self.describe(method, body))
        elif path.startswith("/status/"):
            self.send_json(int(path[len("/status/"):]), {"messages": {"msg": "error page"}})
        elif path.startswith("/delay/"):
            ms = int(path[len("/delay/"):])
            time.sleep(ms / 1000.0)
            self.send_json(200, {"delay": ms})
        elif path == "/stall":
            stopping.wait()
        elif path == "/big":
            self.send_response(200)
            self.send_header("Content-Length", str(BIG))
            self.end_headers()
            self.write_big()
        elif path == "/bigstream":
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            self.write_big()
        elif path == "/get_messages":
            self.answer_messages(method, body)
        elif path == "/canned" and method == "POST":
            fields = self.describe(method, body).get("fields", {})
            with lock:
                canned["status"] = int(fields.get("status", "200"))
                canned["body"] = fields.get("body", "")
                canned["delay_ms"] = int(fields.get("delay_ms", "0"))
            self.send_json(200, {})
        elif path == "/recorded":
            with lock:
                self.send_json(200, list(recorded))
        elif path == "/redirect":
            port = self.server.server_address[1]
            self.send_json(302, {}, [("Location", "http://127.0.0.1:%d/echo" % port)])
        else:
            self.send_json(404, {"errorCode": 404})

    def answer_messages(self, method, body):
        with lock:
            recorded.append(dict(self.describe(method, body), path=self.path))
            reply = dict(canned)
        if reply["delay_ms"] > 0:
            stopping.wait(reply["delay_ms"] / 1000.0)
        data = reply["body"].encode()
        self.send_response(reply["status"])
        if 300 <= reply["status"] < 400:
            port = self.server.server_address[1]
            self.send_header("Location", "https://127.0.0.1:%d/canned" % port)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        try:
            self.wfile.write(data)
        except OSError:
            pass  # the client gave up waiting

    def write_big(self):
        chunk = b"x" * 65536
        try:
            for _ in range(BIG // len(chunk)):
                self.wfile.write(chunk)
        except OSError:
            pass  # the client gave up, as it should

    def describe(self, method, body):
        result = {"method": method, "content_type": self.headers.get("Content-Type", "")}
        if method != "POST":
            return result
        head = b"Content-Type: " + result["content_type"].encode() + b"\r\n\r\n"
        message = email.message_from_bytes(head + body)
        fields, extras = {}, []
        for part in message.get_payload() if message.is_multipart() else []:
            name = part.get_param("name", header="content-disposition")
            fields[name] = part.get_payload(decode=True).decode("utf-8")
            if part.get_filename() is not None or part.get("Content-Type") is not None:
                extras.append(name)
        result["fields"] = fields
        result["order"] = list(fields)
        result["parts_with_file_or_type"] = extras
        return result


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def finish_request(self, request, client_address):
        # The handshake runs on the connection's own thread, so a client that
        # stalls or refuses the certificate never holds up the others.
        request.settimeout(10)
        try:
            tls = self.tls.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        self.RequestHandlerClass(tls, client_address, self)


def watch_stdin(server):
    sys.stdin.read()
    stopping.set()
    server.shutdown()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--lifetime", type=float, default=120.0)
    args = parser.parse_args()

    server = Server(("127.0.0.1", 0), Handler)
    server.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.tls.load_cert_chain(args.cert, args.key)
    threading.Thread(target=watch_stdin, args=(server,), daemon=True).start()
    timer = threading.Timer(args.lifetime, lambda: (stopping.set(), server.shutdown()))
    timer.daemon = True
    timer.start()

    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever(poll_interval=0.1)
    stopping.set()
    server.server_close()


if __name__ == "__main__":
    main()
