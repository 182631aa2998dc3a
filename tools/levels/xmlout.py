"""A small element tree written as indented XML, attributes in the order given.

Hand editing the output should be easy, so every element sits on its own line,
children are indented by two spaces and numbers are written in their shortest
plain form.
"""


def num(value):
    """A number as the data files write it: integers plain, others with at
    most four decimals and no trailing zeros."""
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, int):
        return str(value)
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def text(value):
    """An attribute value: lists become comma-separated per-level lists."""
    if isinstance(value, (list, tuple)):
        return ",".join(num(v) for v in value)
    if isinstance(value, (int, float)):
        return num(value)
    return str(value)


def _escape(value):
    return (value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


class Element:
    """One element: a name, ordered attributes and children."""

    def __init__(self, name, attributes=None, children=None):
        self.name = name
        self.attributes = []
        for key, value in (attributes or []):
            self.set(key, value)
        self.children = list(children or [])

    def set(self, key, value):
        """Sets an attribute; None leaves it out, so optional keys read simply."""
        if value is None:
            return self
        for i, (existing, _) in enumerate(self.attributes):
            if existing == key:
                self.attributes[i] = (key, text(value))
                return self
        self.attributes.append((key, text(value)))
        return self

    def add(self, child):
        self.children.append(child)
        return child

    def sub(self, name, attributes=None):
        """Appends and returns a new child element."""
        return self.add(Element(name, attributes))

    def lines(self, depth=0):
        pad = "  " * depth
        attrs = "".join(' %s="%s"' % (k, _escape(v)) for k, v in self.attributes)
        if not self.children:
            return [pad + "<%s%s/>" % (self.name, attrs)]
        out = [pad + "<%s%s>" % (self.name, attrs)]
        for child in self.children:
            out.extend(child.lines(depth + 1))
        out.append(pad + "</%s>" % self.name)
        return out


def document(root):
    """The file text of a document with that root element."""
    return '<?xml version="1.0" encoding="utf-8"?>\n' + "\n".join(root.lines()) + "\n"
