"""A relay between one Wayland client and sway that can tell the client an output
went (wl_registry.global_remove), which sway 1.7 cannot do for a headless output:
the client then lets that output go as it would an unplugged one, while sway keeps
it. The relay passes every byte and every file descriptor both ways, and cuts the
compositor's stream only between messages, where it slips the event in."""
import array
import os
import select
import socket
import struct
import tempfile
import threading

MAX_FDS = 28  # libwayland's own limit for one message
REGISTRY_ID = 2  # the client's first object after the display: its registry
GLOBAL_REMOVE = 1


class Relay:
    def __init__(self, compositor_socket):
        self.dir = tempfile.mkdtemp(prefix="zx-relay-")
        os.chmod(self.dir, 0o755)
        self.path = os.path.join(self.dir, "wayland-relay")
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(1)
        self.compositor_socket = compositor_socket
        self.pending = []
        self.lock = threading.Lock()
        self.wake_r, self.wake_w = os.pipe()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def remove_global(self, name):
        """Tells the client that the global name went, between two of sway's messages."""
        with self.lock:
            self.pending.append(struct.pack("<III", REGISTRY_ID, (12 << 16) | GLOBAL_REMOVE, name))
        os.write(self.wake_w, b"x")

    def _run(self):
        client, _ = self.listener.accept()
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.connect(self.compositor_socket)
        held = b""  # the compositor's bytes of a message not yet whole
        # Descriptors wait for bytes to go with: a stream socket sends none alone.
        waiting = {client: array.array("i"), server: array.array("i")}
        while True:
            ready, _, _ = select.select([client, server, self.wake_r], [], [])
            if self.wake_r in ready:
                os.read(self.wake_r, 64)
            for source, sink in ((client, server), (server, client)):
                if source not in ready:
                    continue
                fds = array.array("i")
                try:
                    data, ancillary, _, _ = source.recvmsg(65536, socket.CMSG_LEN(MAX_FDS * fds.itemsize))
                except OSError:
                    data, ancillary = b"", []
                if not data:
                    client.close()
                    server.close()
                    return
                for level, kind, payload in ancillary:
                    if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                        fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
                if source is server:
                    held += data
                    whole = 0
                    while len(held) - whole >= 8:
                        size = struct.unpack_from("<I", held, whole + 4)[0] >> 16
                        if len(held) - whole < size:
                            break
                        whole += size
                    data, held = held[:whole], held[whole:]
                waiting[sink].extend(fds)
                if data:
                    self._send(sink, data, waiting[sink])
                    waiting[sink] = array.array("i")
            if not held:
                with self.lock:
                    events, self.pending = self.pending, []
                for event in events:
                    client.sendall(event)

    @staticmethod
    def _send(sink, data, fds):
        if fds:
            sink.sendmsg([data[:1]], [(socket.SOL_SOCKET, socket.SCM_RIGHTS, fds)])
            data = data[1:]
            for fd in fds:
                os.close(fd)
        sink.sendall(data)

    def close(self):
        self.listener.close()
        os.unlink(self.path)
        os.rmdir(self.dir)
