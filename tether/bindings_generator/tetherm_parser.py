"""Reads interface definition files (.tetherm) into a small model.

The language:

  import "other.tetherm";
  cpp_include "path/to/header.h";         // for the C++ types of natives
  module a.b.c {
    [Native=cpp::Type] enum Name;          // travels through its param traits
    [Native=cpp::Type] struct Name;        // a pickle inside a byte array
    enum Name { A = 0, B = 1, };           // validated against its values
    [Inlined] struct Name { int32 x; bool y; };  // held in place
    [Cpp=ns::Type, CppHeader="a/b.h"] struct Name { ... };  // read into Type
    interface Name {
      Method@0(int32 a, Struct? b) => (bool ok);   // with a reply
      Other@1(handle<data_pipe_consumer> pipe);    // without
    };
  }

Field types: bool, int8..int64, uint8..uint64, float, double, string,
array<T>, handle<data_pipe_consumer|data_pipe_producer|shared_buffer>,
an interface name (a pipe to it), Name& (a request for it),
associated Name (an associated endpoint), and struct and enum names, which
may be qualified by module. A trailing ? makes a field nullable.
"""

import os
import re

SCALARS = {
    "bool": 0, "int8": 1, "uint8": 1, "int16": 2, "uint16": 2, "int32": 4, "uint32": 4,
    "float": 4, "int64": 8, "uint64": 8, "double": 8,
}
HANDLE_KINDS = ("data_pipe_consumer", "data_pipe_producer", "shared_buffer", "message_pipe")


class ParseError(Exception):
    pass


class Type:
    """kind: scalar, string, array, handle, struct, native_struct, enum,
    native_enum, interface, request, associated."""

    def __init__(self, kind, name=None, element=None, nullable=False, decl=None):
        self.kind = kind
        self.name = name
        self.element = element
        self.nullable = nullable
        self.decl = decl

    def is_pointer(self):
        return self.kind in ("string", "array", "struct", "native_struct")


class Field:
    def __init__(self, name, type_):
        self.name = name
        self.type = type_
        self.offset = None
        self.bit = None


class Struct:
    def __init__(self, module, name, fields, attrs, wire_name=None):
        self.module = module
        self.name = name
        self.fields = fields
        self.attrs = attrs
        # Params structs are named on the wire as Interface_Method_Params.
        self.wire_name = wire_name or name
        self.size = None

    @property
    def native(self):
        return "Native" in self.attrs


class Enum:
    def __init__(self, module, name, values, attrs):
        self.module = module
        self.name = name
        self.values = values
        self.attrs = attrs

    @property
    def native(self):
        return "Native" in self.attrs


class Method:
    def __init__(self, name, ordinal, params, response):
        self.name = name
        self.ordinal = ordinal
        self.params = params
        self.response = response  # None: no reply; a Struct otherwise


class Interface:
    def __init__(self, module, name, methods):
        self.module = module
        self.name = name
        self.methods = methods


class Module:
    def __init__(self, name):
        self.name = name
        self.namespace = name.replace(".", "::")
        self.structs = []
        self.enums = []
        self.interfaces = []


class File:
    def __init__(self, path):
        self.path = path
        self.imports = []
        self.cpp_includes = []
        self.modules = []


TOKEN = re.compile(r"\s*(?:(//[^\n]*)|(\"[^\"]*\")|([A-Za-z_][A-Za-z0-9_.:]*)|(=>|[{}()\[\]<>;,=@?&])|(-?\d+))")


def tokenize(text, path):
    tokens = []
    pos = 0
    line = 1
    while True:
        m = TOKEN.match(text, pos)
        if not m:
            rest = text[pos:].strip()
            if rest:
                raise ParseError("%s:%d: cannot read %r" % (path, line, rest[:20]))
            break
        line += text.count("\n", pos, m.end())
        pos = m.end()
        if m.group(1):
            continue
        tokens.append((m.group(0).strip(), line))
    return tokens


class Parser:
    def __init__(self, path, text):
        self.path = path
        self.tokens = tokenize(text, path)
        self.i = 0

    def peek(self, k=0):
        if self.i + k < len(self.tokens):
            return self.tokens[self.i + k][0]
        return None

    def next(self):
        if self.i >= len(self.tokens):
            raise ParseError("%s: unexpected end" % self.path)
        tok = self.tokens[self.i][0]
        self.i += 1
        return tok

    def expect(self, tok):
        got = self.next()
        if got != tok:
            line = self.tokens[self.i - 1][1]
            raise ParseError("%s:%d: expected %r, got %r" % (self.path, line, tok, got))

    def attrs(self):
        attrs = {}
        if self.peek() == "[":
            self.next()
            while self.peek() != "]":
                key = self.next()
                value = True
                if self.peek() == "=":
                    self.next()
                    value = self.next().strip('"')
                attrs[key] = value
                if self.peek() == ",":
                    self.next()
            self.next()
        return attrs

    def type_ref(self):
        if self.peek() == "associated":
            self.next()
            t = Type("associated", name=self.next())
        else:
            name = self.next()
            if name == "array":
                self.expect("<")
                element = self.type_ref()
                self.expect(">")
                t = Type("array", element=element)
            elif name == "handle":
                self.expect("<")
                kind = self.next()
                if kind not in HANDLE_KINDS:
                    raise ParseError("%s: unknown handle kind %s" % (self.path, kind))
                self.expect(">")
                t = Type("handle", name=kind)
            elif name in SCALARS:
                t = Type("scalar", name=name)
            elif name == "string":
                t = Type("string")
            else:
                t = Type("named", name=name)
                if self.peek() == "&":
                    self.next()
                    t.kind = "request"
        if self.peek() == "?":
            self.next()
            t.nullable = True
        return t

    def fields(self, close):
        fields = []
        while self.peek() != close:
            t = self.type_ref()
            fields.append(Field(self.next(), t))
            if self.peek() in (",", ";"):
                self.next()
        self.next()
        return fields

    def parse(self):
        f = File(self.path)
        while self.peek() is not None:
            tok = self.next()
            if tok == "import":
                f.imports.append(self.next().strip('"'))
                self.expect(";")
            elif tok == "cpp_include":
                f.cpp_includes.append(self.next().strip('"'))
                self.expect(";")
            elif tok == "module":
                f.modules.append(self.module(self.next()))
            else:
                raise ParseError("%s: unexpected %r" % (self.path, tok))
        return f

    def module(self, name):
        m = Module(name)
        self.expect("{")
        while self.peek() != "}":
            attrs = self.attrs()
            kind = self.next()
            name = self.next()
            if kind == "enum":
                values = []
                if self.peek() == "{":
                    self.next()
                    while self.peek() != "}":
                        vname = self.next()
                        self.expect("=")
                        values.append((vname, int(self.next())))
                        if self.peek() == ",":
                            self.next()
                    self.next()
                self.expect(";")
                m.enums.append(Enum(m, name, values, attrs))
            elif kind == "struct":
                fields = []
                if self.peek() == "{":
                    self.next()
                    fields = self.fields("}")
                self.expect(";")
                m.structs.append(Struct(m, name, fields, attrs))
            elif kind == "interface":
                m.interfaces.append(self.interface(m, name))
            else:
                raise ParseError("%s: unexpected %r" % (self.path, kind))
        self.next()
        return m

    def interface(self, module, name):
        methods = []
        self.expect("{")
        while self.peek() != "}":
            mname = self.next()
            self.expect("@")
            ordinal = int(self.next())
            self.expect("(")
            params = Struct(module, "%s_%s_Params" % (name, mname), self.fields(")"), {})
            response = None
            if self.peek() == "=>":
                self.next()
                self.expect("(")
                response = Struct(module, "%s_%s_ResponseParams" % (name, mname),
                                  self.fields(")"), {})
            self.expect(";")
            methods.append(Method(mname, ordinal, params, response))
        self.next()
        self.expect(";")
        return Interface(module, name, methods)


def load(path, loaded=None):
    """Parses |path| and its imports; returns (file, {qualified name: decl})."""
    if loaded is None:
        loaded = {}
    key = os.path.abspath(path)
    if key in loaded:
        return loaded[key], loaded
    text = open(path).read()
    f = Parser(path, text).parse()
    loaded[os.path.abspath(path)] = f
    for imp in f.imports:
        ipath = os.path.join(os.path.dirname(path), imp)
        if os.path.abspath(ipath) not in loaded:
            load(ipath, loaded)
    return f, loaded


def resolve(files):
    """Binds every named field type to its declaration."""
    decls = {}
    for f in files:
        for m in f.modules:
            for d in m.structs + m.enums + m.interfaces:
                decls[m.name + "." + d.name] = d

    def lookup(module, name):
        d = decls.get(module.name + "." + name) or decls.get(name)
        if d is None:
            raise ParseError("unknown type %s in module %s" % (name, module.name))
        return d

    def bind(module, t):
        if t.kind == "array":
            bind(module, t.element)
        elif t.kind in ("named", "request", "associated"):
            d = lookup(module, t.name)
            t.decl = d
            if t.kind == "named":
                if isinstance(d, Struct):
                    t.kind = "native_struct" if d.native else "struct"
                elif isinstance(d, Enum):
                    t.kind = "native_enum" if d.native else "enum"
                else:
                    t.kind = "interface"

    for f in files:
        for m in f.modules:
            for s in m.structs:
                for fld in s.fields:
                    bind(m, fld.type)
            for i in m.interfaces:
                for meth in i.methods:
                    for s in (meth.params, meth.response):
                        if s:
                            for fld in s.fields:
                                bind(m, fld.type)
    return decls
