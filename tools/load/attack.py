#!/usr/bin/env python3
"""Hostile clients for tools/load/run, held until the script is stopped (SIGTERM):
  attack.py PORT noread N PATH       N connections that each ask for PATH and never read
  attack.py PORT pipelined N PATH    one connection that asks for PATH N times at once and reads it all, again
                                     and again, checking that every reply arrives whole and in order
  attack.py PORT caps N FROM...      N silent connections from each address FROM (127.0.0.x), reopened as
                                     the server closes them
It prints one line of what it held when it ends."""
import resource, signal, socket, sys, time

port, mode, count = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
rest = sys.argv[4:]
resource.setrlimit(resource.RLIMIT_NOFILE, (20000, 20000))
stop = False
def on_term(*_):
    global stop
    stop = True
signal.signal(signal.SIGTERM, on_term)

def connect(source="127.0.0.1", receive_buffer=None):
    s = socket.socket()
    if receive_buffer:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s

def request(path, close=False):
    return (f"GET {path} HTTP/1.1\r\nHost: x\r\n" + ("Connection: close\r\n" if close else "") + "\r\n").encode()

if mode == "noread":
    held = []
    for _ in range(count):
        s = connect(receive_buffer=4096)
        s.sendall(request(rest[0]))
        held.append(s)
    while not stop:
        time.sleep(0.2)
    print(f"held {len(held)} unread downloads")
elif mode == "pipelined":
    rounds, broken = 0, 0
    while not stop:
        s = connect()
        s.sendall(request(rest[0]) * (count - 1) + request(rest[0], close=True))
        data = bytearray()
        while True:
            chunk = s.recv(1 << 20)
            if not chunk:
                break
            data += chunk
        s.close()
        # Each reply: a status line, a length, exactly that many bytes, and the next status line right after.
        at, replies = 0, 0
        while at < len(data):
            end = data.find(b"\r\n\r\n", at)
            head = bytes(data[at:end]).lower()
            if end < 0 or not head.startswith(b"http/1.1 200"):
                break
            length = int(head.split(b"content-length: ")[1].split(b"\r\n")[0])
            at = end + 4 + length
            replies += 1
        broken += replies != count or at != len(data)
        rounds += 1
    print(f"{rounds} rounds of {count} pipelined downloads, {broken} broken")
elif mode == "caps":
    def open_still(s):
        try:
            return s.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) != b""
        except BlockingIOError:
            return True  # nothing to read: still open
        except OSError:
            return False
    held = {}
    while not stop:
        for source in rest:
            alive = [s for s in held.get(source, []) if open_still(s)]
            for s in held.get(source, []):
                if s not in alive:
                    s.close()
            while len(alive) < count and not stop:
                try:
                    alive.append(connect(source))
                except OSError:
                    break
            held[source] = alive
        time.sleep(0.2)
    print(f"held {sum(len(v) for v in held.values())} connections from {len(rest)} addresses")
