#!/usr/bin/env python3
"""Local HTTPS server for the HTTP client tests.

Listens on 127.0.0.1 on a free port, prints "PORT <n>" on stdout and serves
until its standard input closes or its lifetime runs out, whichever comes first.

Paths:
  /echo           POST: the multipart fields as JSON; GET: {"method": "GET"}
  /status/<n>     answers with status n and a JSON body
  /hold/<name>    answers {"held": name} once /release/<name> was asked for
  /release/<name> lets the request held under that name answer
  /stall          reads the request and never answers
  /big            a body of 2 MiB with its length announced
  /bigstream      a body of 2 MiB without a length (ends with the connection)
  /redirect       302 to a plain-http address on the same port
  /get_messages   POST: recorded, then answered with the canned reply
  /canned         POST: sets the canned reply from the fields "status",
                  "body" and "hold" (a 3xx status also sends a Location; with
                  hold "1" the reply waits for /release/messages)
  /recorded       GET: the recorded /get_messages requests, oldest first
"""
import argparse
import email
import json
import os
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

BIG = 2 * 1024 * 1024
stopping = threading.Event()
recorded = []
# A good message by default, so that only a failure of the transport can hide it.
canned = {"status": 200, "body": json.dumps({"messages": {"msg": "canned", "gift": "1S"}}), "hold": False}
lock = threading.Lock()
# Held requests by name: a test decides when each answers, so that what it
# checks follows from the order of its own steps, not from how fast the
# machine is.
releases = {}
# Only a guard against a connection that hangs: a loaded machine may take
# many seconds over a handshake.
CONNECTION_TIMEOUT = 120


def release_event(name):
    with lock:
        return releases.setdefault(name, threading.Event())


def hold(name):
    """Waits until the name is released (or the server stops); each release serves one hold."""
    event = release_event(name)
    while not event.wait(0.1):
        if stopping.is_set():
            return
    with lock:
        if releases.get(name) is event:
            del releases[name]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    timeout = CONNECTION_TIMEOUT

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
        elif path.startswith("/hold/"):
            name = path[len("/hold/"):]
            hold(name)
            self.send_json(200, {"held": name})
        elif path.startswith("/release/"):
            release_event(path[len("/release/"):]).set()
            self.send_json(200, {})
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
                canned["hold"] = fields.get("hold", "0") == "1"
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
        if reply["hold"]:
            hold("messages")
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
        request.settimeout(CONNECTION_TIMEOUT)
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

    # The test reads the port and closes its end; should it have stopped
    # waiting first, the server still serves until its input closes.
    try:
        print("PORT %d" % server.server_address[1], flush=True)
    except BrokenPipeError:
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
    server.serve_forever(poll_interval=0.1)
    stopping.set()
    server.server_close()


if __name__ == "__main__":
    main()
