#!/usr/bin/env python3
"""Generates the C++ bindings of interface definition files.

  generate.py --out-dir DIR --root ROOT file.tetherm...

For ROOT/x/y.tetherm it writes DIR/x/y.tetherm.h and DIR/x/y.tetherm.cc (see
README.md for the C++ API), and DIR/x/y.tetherm_echo.h, test implementations
of the interfaces that send every call again through a proxy.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import interfaces  # noqa: E402
import placement  # noqa: E402
import serialization  # noqa: E402
import tetherm_parser  # noqa: E402

CPP_SCALARS = {
    "bool": "bool", "int8": "int8_t", "uint8": "uint8_t", "int16": "int16_t",
    "uint16": "uint16_t", "int32": "int32_t", "uint32": "uint32_t", "int64": "int64_t",
    "uint64": "uint64_t", "float": "float", "double": "double",
}
TI = "tether::internal::"


def data_name(decl):
    """The qualified name of a wire struct."""
    if decl.native:
        return TI + "NativeStruct_Data"
    return "::%s::internal::%s_Data" % (decl.module.namespace, decl.name)


def wire_type(t):
    k = t.kind
    if k == "scalar":
        return CPP_SCALARS[t.name]
    if k in ("enum", "native_enum"):
        return "int32_t"
    if k in ("handle", "request"):
        return TI + "Handle_Data"
    if k == "interface":
        return TI + "Interface_Data"
    if k == "associated":
        return TI + "AssociatedInterface_Data"
    if k == "string":
        return TI + "Pointer<%sArray_Data<char>>" % TI
    if k in ("struct", "native_struct"):
        return TI + "Pointer<%s>" % data_name(t.decl)
    if k == "array":
        return TI + "Pointer<%sArray_Data<%s>>" % (TI, element_type(t.element))
    raise ValueError(k)


def element_type(t):
    if t.kind in ("string", "struct", "native_struct", "array"):
        return wire_type(t)
    return wire_type(t)


def cpp_type(t):
    """The type of a member of a generated class."""
    return serialization.value_type(t)


def emit_class_decl(s):
    ptr = "tether::InlinedStructPtr" if "Inlined" in s.attrs else "tether::StructPtr"
    return "class %s;\nusing %sPtr = %s<%s>;\n" % (s.name, s.name, ptr, s.name)


def emit_class(s):
    out = ["class %s {\n public:\n" % s.name,
           "  // Numbers 0, bools false, strings and lists empty, pointers null.\n"
           "  static %sPtr New() { return %sPtr::New(); }\n\n" % (s.name, s.name),
           "  %s();\n  ~%s();\n" % (s.name, s.name)]
    if "Inlined" in s.attrs:
        out.append("  %s(const %s&) = default;\n  %s& operator=(const %s&) = default;\n"
                   % ((s.name,) * 4))
    else:
        out.append("  %s(const %s&) = delete;\n  %s& operator=(const %s&) = delete;\n"
                   % ((s.name,) * 4))
    out.append("\n")
    for f in s.fields:
        out.append("  %s %s{};\n" % (cpp_type(f.type), f.name))
    out.append("};\n\n")
    return "".join(out)


def emit_class_cc(s):
    return "%s::%s() = default;\n%s::~%s() = default;\n\n" % ((s.name,) * 4)


def has_class(s):
    return not s.native and "Cpp" not in s.attrs


def referenced_headers(f):
    headers = set(f.cpp_includes)

    def visit(t):
        if t.kind == "array":
            visit(t.element)
        elif t.decl is not None and "CppHeader" in getattr(t.decl, "attrs", {}):
            headers.add(t.decl.attrs["CppHeader"])

    for m in f.modules:
        for s in m.structs:
            if "CppHeader" in s.attrs:
                headers.add(s.attrs["CppHeader"])
            for fld in s.fields:
                visit(fld.type)
        for i in m.interfaces:
            for meth in i.methods:
                for s in (meth.params, meth.response):
                    for fld in (s.fields if s else []):
                        visit(fld.type)
    return sorted(headers)


def is_bool(f):
    return f.type.kind == "scalar" and f.type.name == "bool"


def header_guard(rel):
    return rel.upper().replace("/", "_").replace(".", "_") + "_"


def open_namespaces(ns):
    return "".join("namespace %s {\n" % p for p in ns.split("::"))


def close_namespaces(ns):
    return "".join("}  // namespace %s\n" % p for p in reversed(ns.split("::")))


def emit_wire_struct(s):
    """The packed wire struct, members in offset order with explicit padding."""
    out = ["struct %s_Data {\n" % s.name, "  %sStructHeader header;\n" % TI]
    pos = placement.HEADER_SIZE
    pad = 0
    for f in sorted(s.fields, key=lambda f: (f.offset, f.bit or 0)):
        if f.offset > pos:
            out.append("  uint8_t pad%d_[%d];\n" % (pad, f.offset - pos))
            pad += 1
            pos = f.offset
        if is_bool(f):
            out.append("  uint8_t %s : 1;\n" % f.name)
            if f.offset == pos:
                pos += 1
        else:
            out.append("  %s %s;\n" % (wire_type(f.type), f.name))
            pos = f.offset + placement.width_and_alignment(f.type)[0]
    if s.size > pos:
        out.append("  uint8_t pad%d_[%d];\n" % (pad, s.size - pos))
    out.append("\n  static bool Validate(const void* data, %sValidationContext* context);\n" % TI)
    out.append("};\n")
    out.append('static_assert(sizeof(%s_Data) == %d, "%s is %d bytes");\n' %
               (s.name, s.size, s.wire_name, s.size))
    for f in s.fields:
        if not is_bool(f):
            out.append('static_assert(offsetof(%s_Data, %s) == %d, "%s.%s");\n' %
                       (s.name, f.name, f.offset, s.name, f.name))
    return "".join(out)


def container_params(t, name):
    """Declares the element rules of an array or string field."""
    if t.kind == "string":
        return "  const %sContainerValidateParams %s(0, false, nullptr);\n" % (TI, name)
    element = t.element
    if element.kind == "enum":
        return ("  const %sContainerValidateParams %s(0, &%s_Data::Validate);\n" %
                (TI, name, "::%s::internal::%s" % (element.decl.module.namespace,
                                                    element.decl.name)))
    if element.kind in ("string", "array"):
        inner = "new %sContainerValidateParams(0, false, nullptr)" % TI
        return "  const %sContainerValidateParams %s(0, %s, %s);\n" % (
            TI, name, "true" if element.nullable else "false", inner)
    return "  const %sContainerValidateParams %s(0, %s, nullptr);\n" % (
        TI, name, "true" if element.nullable else "false")


def emit_validate(s):
    out = ["bool %s_Data::Validate(const void* data, %sValidationContext* context) {\n"
           % (s.name, TI),
           "  if (!data)\n    return true;\n",
           "  if (!%sValidateStructHeaderAndClaimMemory(data, context))\n    return false;\n" % TI,
           "  static constexpr %sStructVersionSize kVersionSizes[] = {{0, %d}};\n" % (TI, s.size),
           "  const %s_Data* object = static_cast<const %s_Data*>(data);\n" % (s.name, s.name),
           "  if (!%sValidateStructVersion(&object->header, kVersionSizes, context))\n"
           "    return false;\n" % TI]
    for f in sorted(s.fields, key=lambda f: (f.offset, f.bit or 0)):
        t = f.type
        if t.is_pointer():
            if not t.nullable:
                out.append('  if (!%sValidatePointerNonNullable(object->%s, "null %s field in %s", '
                           'context))\n    return false;\n' % (TI, f.name, f.name, s.wire_name))
            if t.kind in ("struct", "native_struct"):
                out.append("  if (!%sValidateStruct(object->%s, context))\n    return false;\n"
                           % (TI, f.name))
            else:
                out.append("  {\n" + "  " + container_params(t, "params") +
                           "    if (!%sValidateContainer(object->%s, context, &params))\n"
                           "      return false;\n  }\n" % (TI, f.name))
        elif t.kind in ("handle", "request", "interface", "associated"):
            if not t.nullable:
                out.append('  if (!%sValidateHandleOrInterfaceNonNullable(object->%s, '
                           '"invalid %s field in %s", context))\n    return false;\n'
                           % (TI, f.name, f.name, s.wire_name))
            out.append("  if (!%sValidateHandleOrInterface(object->%s, context))\n"
                       "    return false;\n" % (TI, f.name))
        elif t.kind == "enum":
            out.append("  if (!::%s::internal::%s_Data::Validate(object->%s, context))\n"
                       "    return false;\n" % (t.decl.module.namespace, t.decl.name, f.name))
    out.append("  return true;\n}\n\n")
    return "".join(out)


def emit_layout(structs, table):
    out = ["const %sWireStructLayout %s[] = {\n" % (TI, table)]
    for s in structs:
        if len(s.fields) > 16:
            raise tetherm_parser.ParseError("%s: the layout table holds 16 fields" % s.wire_name)
        fields = sorted(s.fields, key=lambda f: (f.offset, f.bit or 0))
        out.append('    {"%s", %d, {%s}},\n' % (
            s.wire_name, s.size,
            ", ".join('{"%s", %d, %d, %d}' % (f.name, f.offset,
                                               -1 if f.bit is None else f.bit,
                                               placement.width_and_alignment(f.type)[0])
                      for f in fields)))
    out.append("};\n")
    return "".join(out)


def emit_enum(e):
    values = ",\n".join("  %s = %d" % v for v in e.values)
    return ("enum class %s : int32_t {\n%s,\n};\n\n" % (e.name, values) +
            "bool IsKnownEnumValue(%s value);\n\n" % e.name)


def emit_enum_data(e):
    return ("struct %s_Data {\n"
            "  static bool IsKnownValue(int32_t value);\n"
            "  static bool Validate(int32_t value, %sValidationContext* context);\n"
            "};\n\n" % (e.name, TI))


def emit_enum_cc(e):
    cases = "".join("    case %d:\n" % v for v in sorted({v for _, v in e.values}))
    return ("namespace internal {\n\n"
            "bool %s_Data::IsKnownValue(int32_t value) {\n"
            "  switch (value) {\n%s      return true;\n  }\n  return false;\n}\n\n"
            "bool %s_Data::Validate(int32_t value, %sValidationContext* context) {\n"
            "  if (IsKnownValue(value))\n    return true;\n"
            "  %sReportValidationError(context, %sVALIDATION_ERROR_UNKNOWN_ENUM_VALUE);\n"
            "  return false;\n}\n\n"
            "}  // namespace internal\n\n"
            "bool IsKnownEnumValue(%s value) {\n"
            "  return internal::%s_Data::IsKnownValue(static_cast<int32_t>(value));\n}\n\n"
            % (e.name, cases, e.name, TI, TI, TI, e.name, e.name))


def emit_interface_h(i):
    out = ["namespace internal {\n"]
    for m in i.methods:
        out.append("constexpr uint32_t k%s_%s_Name = %d;\n" % (i.name, m.name, m.ordinal))
    out.append("}  // namespace internal\n\n")
    out.append("class %sRequestValidator : public tether::MessageReceiver {\n public:\n"
               "  bool Accept(tether::Message* message) override;\n};\n\n" % i.name)
    if any(m.response for m in i.methods):
        out.append("class %sResponseValidator : public tether::MessageReceiver {\n public:\n"
                   "  bool Accept(tether::Message* message) override;\n};\n\n" % i.name)
    return "".join(out)


def emit_context(description):
    return ("  %sValidationContext context(message->payload(), message->payload_num_bytes(),\n"
            "                                      message->handles()->size(),\n"
            "                                      message->associated_endpoint_handles()->size(),"
            "\n                                      message, \"%s\");\n" % (TI, description))


def emit_interface_cc(i):
    out = ["bool %sRequestValidator::Accept(tether::Message* message) {\n" % i.name,
           "  if (%sControlMessageHandler::IsControlMessage(message))\n    return true;\n" % TI,
           emit_context("%s RequestValidator" % i.name),

           "  switch (message->header()->name) {\n"]
    for m in i.methods:
        check = ("ValidateMessageIsRequestExpectingResponse" if m.response
                 else "ValidateMessageIsRequestWithoutResponse")
        out.append("    case internal::k%s_%s_Name:\n"
                   "      if (!%s%s(message, &context))\n        return false;\n"
                   "      return %sValidateParams<internal::%s_Data>(message, &context);\n"
                   % (i.name, m.name, TI, check, TI, m.params.name))
    out.append("    default:\n      break;\n  }\n"
               "  %sReportValidationError(&context, %sVALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);\n"
               "  return false;\n}\n\n" % (TI, TI))
    if any(m.response for m in i.methods):
        out += ["bool %sResponseValidator::Accept(tether::Message* message) {\n" % i.name,
                "  if (%sControlMessageHandler::IsControlMessage(message))\n    return true;\n" % TI,
                emit_context("%s ResponseValidator" % i.name),
                "  if (!%sValidateMessageIsResponse(message, &context))\n    return false;\n" % TI,
     
                "  switch (message->header()->name) {\n"]
        for m in i.methods:
            if m.response:
                out.append("    case internal::k%s_%s_Name:\n"
                           "      return %sValidateParams<internal::%s_Data>(message, "
                           "&context);\n" % (i.name, m.name, TI, m.response.name))
        out.append("    default:\n      break;\n  }\n"
                   "  %sReportValidationError(&context, "
                   "%sVALIDATION_ERROR_MESSAGE_HEADER_UNKNOWN_METHOD);\n"
                   "  return false;\n}\n\n" % (TI, TI))
    return "".join(out)


def all_structs(module):
    structs = [s for s in module.structs if not s.native]
    for i in module.interfaces:
        for m in i.methods:
            structs.append(m.params)
            if m.response:
                structs.append(m.response)
    return structs


def layout_table_name(rel):
    base = os.path.basename(rel).split(".")[0]
    return "k" + "".join(p.capitalize() for p in base.split("_")) + "WireLayouts"


def generate(f, rel):
    for m in f.modules:
        for s in all_structs(m):
            placement.place(s)
    guard = header_guard(rel + ".h")
    h = ["// Generated from %s. Do not edit.\n"
         "// The C++ API is described in tether/bindings_generator/README.md.\n\n" % rel,
         "#ifndef %s\n#define %s\n\n" % (guard, guard),
         "#include <stddef.h>\n#include <stdint.h>\n\n"
         "#include <memory>\n#include <string>\n#include <utility>\n#include <vector>\n\n",
         '#include "base/bind.h"\n',
         '#include "base/callback.h"\n',
         '#include "base/optional.h"\n',
         '#include "tether/public/cpp/bindings/associated_interface_ptr.h"\n',
         '#include "tether/public/cpp/bindings/associated_interface_ptr_info.h"\n',
         '#include "tether/public/cpp/bindings/interface_ptr.h"\n',
         '#include "tether/public/cpp/bindings/interface_request.h"\n',
         '#include "tether/public/cpp/bindings/lib/array_internal.h"\n',
         '#include "tether/public/cpp/bindings/lib/bindings_internal.h"\n',
         '#include "tether/public/cpp/bindings/lib/native_struct_data.h"\n',
         '#include "tether/public/cpp/bindings/lib/validation_context.h"\n',
         '#include "tether/public/cpp/bindings/lib/wire_layout.h"\n',
         '#include "tether/public/cpp/bindings/message.h"\n',
         '#include "tether/public/cpp/bindings/raw_ptr_impl_ref_traits.h"\n',
         '#include "tether/public/cpp/bindings/lib/serialization_context.h"\n',
         '#include "tether/public/cpp/bindings/struct_ptr.h"\n',
         '#include "tether/public/cpp/bindings/struct_traits.h"\n',
         '#include "tether/public/cpp/system/buffer.h"\n',
         '#include "tether/public/cpp/system/data_pipe.h"\n',
         '#include "tether/public/cpp/system/message_pipe.h"\n']
    for header in referenced_headers(f):
        h.append('#include "%s"\n' % header)
    for imp in f.imports:
        h.append('#include "%s.h"\n' % os.path.join(os.path.dirname(rel), imp))
    h.append("\n")
    cc = ["// Generated from %s. Do not edit.\n\n" % rel,
          '#include "%s.h"\n\n' % rel,
          "#include <utility>\n\n",
          '#include "base/macros.h"\n',
          '#include "base/trace_event/trace_event.h"\n',
          '#include "tether/public/cpp/bindings/lib/control_message_handler.h"\n',
          '#include "tether/public/cpp/bindings/lib/generated_serialization.h"\n',
          '#include "tether/public/cpp/bindings/lib/interface_serialization.h"\n',
          '#include "tether/public/cpp/bindings/lib/message_builder.h"\n',
          '#include "tether/public/cpp/bindings/lib/validation_errors.h"\n',
          '#include "tether/public/cpp/bindings/lib/validation_util.h"\n\n']
    every_struct = []
    traits = []
    for m in f.modules:
        ns = m.namespace
        structs = all_structs(m)
        every_struct += structs
        viewed = [s for s in m.structs if not s.native]
        traits += viewed
        h.append(open_namespaces(ns) + "\n")
        for e in m.enums:
            if not e.native:
                h.append(emit_enum(e))
        for i in m.interfaces:
            h.append(interfaces.emit_forward_decls(i))
        classes = [s for s in m.structs if has_class(s)]
        for s in classes:
            h.append(emit_class_decl(s))
        if classes:
            h.append("\n")
        for s in classes:
            h.append(emit_class(s))
        h.append("namespace internal {\n\n")
        for e in m.enums:
            if not e.native:
                h.append(emit_enum_data(e))
        h.append("#pragma pack(push, 1)\n\n")
        for s in structs:
            h.append(emit_wire_struct(s) + "\n")
        h.append("#pragma pack(pop)\n\n}  // namespace internal\n\n")
        for s in viewed:
            h.append(serialization.emit_data_view(s))
        if viewed:
            h.append("namespace internal {\n\n")
            for s in viewed:
                h.append(serialization.serializer_decls(s))
            h.append("}  // namespace internal\n\n")
        for i in m.interfaces:
            h.append(emit_interface_h(i))
            h.append(interfaces.emit_interface(i))
            h.append(interfaces.emit_reply_classes_h(i))
        h.append(close_namespaces(ns) + "\n")

        cc.append(open_namespaces(ns) + "\n")
        for e in m.enums:
            if not e.native:
                cc.append(emit_enum_cc(e))
        for s in m.structs:
            if has_class(s):
                cc.append(emit_class_cc(s))
        for s in viewed:
            cc.append(serialization.emit_data_view_cc(s))
        cc.append("namespace internal {\n\n")
        for s in structs:
            cc.append(emit_validate(s))
        for s in viewed:
            cc.append(serialization.emit_serializers_cc(s))
        cc.append("}  // namespace internal\n\n")
        for i in m.interfaces:
            cc.append(emit_interface_cc(i))
            cc.append(interfaces.emit_interface_cc(i))
        cc.append(close_namespaces(ns) + "\n")
    if traits:
        h.append("namespace tether {\n\n")
        for s in traits:
            h.append(serialization.emit_traits_h(s))
        h.append("}  // namespace tether\n\n")
        cc.append("namespace tether {\n\n")
        for s in traits:
            cc.append(serialization.emit_traits_read_cc(s))
        cc.append("}  // namespace tether\n\n")
    table = layout_table_name(rel)
    h.append("namespace tether_generated {\n"
             "// Every wire struct of the file with its field placement.\n"
             "extern const %sWireStructLayout %s[%d];\n"
             "}  // namespace tether_generated\n\n" % (TI, table, len(every_struct)))
    h.append("#endif  // %s\n" % guard)
    cc.append("namespace tether_generated {\n\n" + emit_layout(every_struct, table) +
              "\n}  // namespace tether_generated\n")
    return "".join(h), "".join(cc)


def generate_echo(f, rel):
    """Test implementations of the file's interfaces (see interfaces.py)."""
    guard = header_guard(rel + "_echo.h")
    out = ["// Generated from %s. Do not edit.\n\n" % rel,
           "#ifndef %s\n#define %s\n\n" % (guard, guard),
           "#include <utility>\n\n",
           '#include "base/macros.h"\n',
           '#include "%s.h"\n\n' % rel]
    for m in f.modules:
        if not m.interfaces:
            continue
        out.append(open_namespaces(m.namespace + "::test") + "\n")
        for i in m.interfaces:
            out.append(interfaces.emit_echo(i))
        out.append(close_namespaces(m.namespace + "::test") + "\n")
    out.append("#endif  // %s\n" % guard)
    return "".join(out)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "w") as out:
        out.write(text)
    os.replace(path + ".tmp", path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    placement.self_test()
    loaded = {}
    parsed = []
    for path in args.files:
        f, loaded = tetherm_parser.load(path, loaded)
        parsed.append((path, f))
    tetherm_parser.resolve(loaded.values())
    for path, f in parsed:
        rel = os.path.relpath(os.path.abspath(path), os.path.abspath(args.root))
        h, cc = generate(f, rel)
        write(os.path.join(args.out_dir, rel + ".h"), h)
        write(os.path.join(args.out_dir, rel + ".cc"), cc)
        write(os.path.join(args.out_dir, rel + "_echo.h"), generate_echo(f, rel))


if __name__ == "__main__":
    try:
        main()
    except tetherm_parser.ParseError as e:
        sys.exit("generate.py: %s" % e)
