"""What a screen reader sees of the program, through AT-SPI, for the
end-to-end tests: a private accessibility bus, the program's accessible
objects, their actions, and the events it sends.

Needs Debian's python3-pyatspi (its GObject bindings), which the interpreter
of the tests imports; the bus lives in a private D-Bus session, so that
nothing of the machine's own desktop is reached or changed."""

import os
import shutil
import signal
import subprocess
import tempfile
import time


class Bus:
    """A D-Bus session with AT-SPI's bus launcher on the display in DISPLAY.
    Once started, this process's environment leads to it, so that a program
    started from it joins it. One a process: AT-SPI's client keeps the first
    bus it reaches."""

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="tesvilo-atspi-")
        # the launcher puts its socket here, not in the user's home
        os.environ["XDG_RUNTIME_DIR"] = self.runtime
        self.session = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, start_new_session=True)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.session.stdout.readline().strip()
        # without it GTK does not look for the bus at all
        os.environ.pop("NO_AT_BRIDGE", None)
        self.launcher = subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        self.Atspi, self.GLib = Atspi, GLib
        Atspi.init()
        self.listeners = []

    def close(self):
        # the launcher, its bus and the registry it started go with their groups
        for proc in (self.launcher, self.session):
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            proc.wait()
        self.session.stdout.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def pump(self, seconds):
        """Lets events come in for a while."""
        deadline = time.monotonic() + seconds
        context = self.GLib.MainContext.default()
        while time.monotonic() < deadline:
            if not context.iteration(False):
                time.sleep(0.02)

    def application(self, pid, timeout=20):
        """The accessible application of the process pid, once it is up."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            desktop = self.Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                try:
                    if app is not None and app.get_process_id() == pid:
                        return app
                except Exception:  # an application going away meanwhile
                    pass
            self.pump(0.1)
        return None

    def find(self, root, role, name=None, timeout=10):
        """The first object under root of a role ("push button", "text" ...)
        and, if given, a name, waiting for it to come up."""
        deadline = time.monotonic() + timeout
        while True:
            found = self._walk(root, role, name)
            if found is not None or time.monotonic() > deadline:
                return found
            self.pump(0.1)

    def _walk(self, node, role, name):
        try:
            if node.get_role_name() == role and (name is None or node.get_name() == name):
                return node
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is not None:
                    found = self._walk(child, role, name)
                    if found is not None:
                        return found
        except Exception:  # an object gone meanwhile
            pass
        return None

    def names(self, root, role):
        """The names of every object of a role under root."""
        out = []

        def walk(node):
            if node.get_role_name() == role:
                out.append(node.get_name())
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is not None:
                    walk(child)
        walk(root)
        return out

    def press(self, obj, action="click"):
        """Does an object's action by its name, as switch access does."""
        for i in range(obj.get_n_actions()):
            if obj.get_action_name(i) == action:
                return obj.do_action(i)
        raise AssertionError(f"{obj.get_name()!r} has no action {action!r}")

    def listen(self, *kinds):
        """Starts keeping the events of the kinds given; returns the list that
        fills with (kind, role of the source, its name, detail1)."""
        got = []

        def keep(event):
            try:
                got.append((event.type, event.source.get_role_name(), event.source.get_name(),
                            event.detail1))
            except Exception:  # a source gone meanwhile
                got.append((event.type, None, None, event.detail1))
        listener = self.Atspi.EventListener.new(keep)
        for kind in kinds:
            listener.register(kind)
        self.listeners.append(listener)
        return got

    def wait_for(self, got, test, timeout=10):
        """The first of the events kept that passes test, once it has come."""
        deadline = time.monotonic() + timeout
        while True:
            for event in got:
                if test(event):
                    return event
            if time.monotonic() > deadline:
                return None
            self.pump(0.05)
