"""Emits the writers and readers of generated structs and params structs.

Each emitter returns C++ lines. Writers see `buf` (the message buffer) and
`context` (the serialization context); readers see `context` and clear
`success` on a failed field, reading every field all the same.
"""

TI = "tether::internal::"

SCALARS = {
    "bool": "bool", "int8": "int8_t", "uint8": "uint8_t", "int16": "int16_t",
    "uint16": "uint16_t", "int32": "int32_t", "uint32": "uint32_t", "int64": "int64_t",
    "uint64": "uint64_t", "float": "float", "double": "double",
}

HANDLE_TYPES = {
    "data_pipe_consumer": "tether::ScopedDataPipeConsumerHandle",
    "data_pipe_producer": "tether::ScopedDataPipeProducerHandle",
    "shared_buffer": "tether::ScopedSharedBufferHandle",
    "message_pipe": "tether::ScopedMessagePipeHandle",
}


def qualified(decl, suffix=""):
    return "::%s::%s%s" % (decl.module.namespace, decl.name, suffix)


def internal_name(decl, suffix):
    return "::%s::internal::%s%s" % (decl.module.namespace, decl.name, suffix)


def is_mapped(decl):
    return "Cpp" in decl.attrs


def is_optional(t):
    """Nullable kinds without a null value of their own travel in an Optional."""
    return t.nullable and (t.kind in ("string", "array", "native_struct") or
                           (t.kind == "struct" and is_mapped(t.decl)))


def plain_type(t):
    """The C++ type of a value of |t|, nullability aside."""
    k = t.kind
    if k == "scalar":
        return SCALARS[t.name]
    if k in ("native_enum", "native_struct"):
        return t.decl.attrs["Native"]
    if k == "enum":
        return qualified(t.decl)
    if k == "string":
        return "std::string"
    if k == "array":
        return "std::vector<%s>" % value_type(t.element)
    if k == "struct":
        return t.decl.attrs.get("Cpp") or qualified(t.decl, "Ptr")
    if k == "handle":
        return HANDLE_TYPES[t.name]
    if k == "interface":
        return qualified(t.decl, "Ptr")
    if k == "request":
        return qualified(t.decl, "Request")
    if k == "associated":
        return qualified(t.decl, "AssociatedPtrInfo")
    raise ValueError("no C++ type for a %s" % k)


def value_type(t):
    if is_optional(t):
        return "base::Optional<%s>" % plain_type(t)
    return plain_type(t)


def is_move_only(t):
    k = t.kind
    if k == "struct":
        return not is_mapped(t.decl)
    if k in ("handle", "interface", "request", "associated"):
        return True
    if k == "array":
        return is_move_only(t.element)
    return False


def param_type(t):
    """How a value is passed to a method or a reply callback."""
    if t.kind in ("scalar", "enum", "native_enum") or is_move_only(t):
        return value_type(t)
    return "const %s&" % value_type(t)


def element_wire_type(t):
    k = t.kind
    if k == "scalar":
        if t.name == "bool":
            raise ValueError("arrays of bool are not supported")
        return SCALARS[t.name]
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
    if k == "struct":
        return TI + "Pointer<%s>" % internal_name(t.decl, "_Data")
    if k == "native_struct":
        return TI + "Pointer<%sNativeStruct_Data>" % TI
    if k == "array":
        return TI + "Pointer<%sArray_Data<%s>>" % (TI, element_wire_type(t.element))
    raise ValueError(k)


def non_null(t):
    from tetherm_parser import Type
    return Type(t.kind, name=t.name, element=t.element, nullable=False, decl=t.decl)


def is_byte_array(t):
    return t.kind == "array" and t.element.kind == "scalar" and t.element.name == "uint8"


def emit_prepare(t, expr, ind, depth=0):
    """Adds to `size` the bytes of everything |expr| points at."""
    if is_optional(t):
        inner = emit_prepare(non_null(t), "(*%s)" % expr, ind + "  ", depth)
        return ["%sif (%s) {" % (ind, expr)] + inner + ["%s}" % ind] if inner else []
    k = t.kind
    if k == "string":
        return ["%ssize += %sPrepareString(%s);" % (ind, TI, expr)]
    if k == "array":
        lines = ["%ssize += %sPrepareArrayOf<%s>(%s.size());" %
                 (ind, TI, element_wire_type(t.element), expr)]
        var = "element%d" % depth
        inner = emit_prepare(t.element, var, ind + "  ", depth + 1)
        if inner:
            lines += ["%sfor (const auto& %s : %s) {" % (ind, var, expr)] + inner + ["%s}" % ind]
        return lines
    if k == "struct":
        return ["%ssize += %s(%s, context);" % (ind, internal_name(t.decl, "_PrepareToSerialize"),
                                                expr)]
    if k == "native_struct":
        return ["%ssize += %sPrepareNativeStruct(%s);" % (ind, TI, expr)]
    if k == "associated":
        return ["%sif (%s.is_valid())" % (ind, expr),
                "%s  ++context->associated_endpoint_count;" % ind]
    return []


def null_check(t, slot, description):
    """The send-side warning for a non-nullable field left empty."""
    k = t.kind
    if t.nullable or description is None:
        return []
    if k == "struct" and not is_mapped(t.decl):
        cond, error = "%s.is_null()" % slot, "VALIDATION_ERROR_UNEXPECTED_NULL_POINTER"
        text = "null " + description
    elif k in ("handle", "request"):
        cond, error = "!%s.is_valid()" % slot, "VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE"
        text = "invalid " + description
    elif k == "interface":
        cond, error = "!%s.handle.is_valid()" % slot, "VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE"
        text = "invalid " + description
    elif k == "associated":
        cond = "%s.handle == %skInvalidHandleIndex" % (slot, TI)
        error = "VALIDATION_ERROR_UNEXPECTED_INVALID_INTERFACE_ID"
        text = "invalid " + description
    else:
        return []
    return ["  if (%s)" % cond,
            '    %sReportNullOrInvalidField(%s%s, "%s");' % (TI, TI, error, text)]


def emit_write(t, expr, slot, ind, depth=0):
    """Writes |expr| into the wire field |slot|, children after everything
    already written. Handles and interface ends are moved out of |expr|."""
    if is_optional(t):
        inner = emit_write(non_null(t), "(*%s)" % expr, slot, ind + "  ", depth)
        return ["%sif (%s) {" % (ind, expr)] + inner + ["%s}" % ind]
    k = t.kind
    if k == "scalar":
        return ["%s%s = %s;" % (ind, slot, expr)]
    if k == "enum":
        return ["%s%s = static_cast<int32_t>(%s);" % (ind, slot, expr)]
    if k == "native_enum":
        return ["%s%s = %sSerializeNativeEnum(%s);" % (ind, slot, TI, expr)]
    if k == "handle":
        return ["%s%s = %sSerializeHandle(&%s, context);" % (ind, slot, TI, expr)]
    if k == "request":
        return ["%s%sSerializeInterfaceRequest(std::move(%s), &%s, context);" %
                (ind, TI, expr, slot)]
    if k == "interface":
        return ["%s%sSerializeInterfacePtr(std::move(%s), &%s, context);" % (ind, TI, expr, slot)]
    if k == "associated":
        return ["%s%sSerializeAssociatedInterfacePtrInfo(std::move(%s), &%s, context);" %
                (ind, TI, expr, slot)]
    if k == "string":
        return ["%s%sSerializeString(%s, buf, &%s);" % (ind, TI, expr, slot)]
    if is_byte_array(t):
        return ["%s%sSerializeByteArray(%s, buf, &%s);" % (ind, TI, expr, slot)]
    if k == "array":
        array, index = "array%d" % depth, "i%d" % depth
        wire = "%sArray_Data<%s>" % (TI, element_wire_type(t.element))
        return (["%s{" % ind,
                 "%s  %s* %s = %s::New(%s.size(), buf);" % (ind, wire, array, wire, expr),
                 "%s  %s.Set(%s);" % (ind, slot, array),
                 "%s  for (size_t %s = 0; %s && %s < %s.size(); ++%s) {" %
                 (ind, index, array, index, expr, index)] +
                emit_write(t.element, "%s[%s]" % (expr, index),
                           "%s->storage()[%s]" % (array, index), ind + "    ", depth + 1) +
                ["%s  }" % ind, "%s}" % ind])
    if k == "struct":
        return ["%s%s(%s, buf, &%s, context);" % (ind, internal_name(t.decl, "_Serialize"),
                                                  expr, slot)]
    if k == "native_struct":
        return ["%s%sSerializeNativeStruct(%s, buf, &%s);" % (ind, TI, expr, slot)]
    raise ValueError(k)


def emit_read(t, slot, out, ind, depth=0):
    """Reads the wire field |slot| into |out|; a failure clears `success`."""
    if is_optional(t):
        return (["%sif (%s.is_null()) {" % (ind, slot),
                 "%s  %s.reset();" % (ind, out),
                 "%s} else {" % ind,
                 "%s  %s.emplace();" % (ind, out)] +
                emit_read(non_null(t), slot, "(*%s)" % out, ind + "  ", depth) +
                ["%s}" % ind])
    k = t.kind
    fail = "%s  success = false;" % ind
    if k == "scalar":
        return ["%s%s = %s;" % (ind, out, slot)]
    if k == "enum":
        return ["%s%s = static_cast<%s>(%s);" % (ind, out, qualified(t.decl), slot)]
    if k == "native_enum":
        return ["%sif (!%sDeserializeNativeEnum(%s, &%s))" % (ind, TI, slot, out), fail]
    if k == "handle":
        return ["%s%s = %sTakeHandleAs<%s>(%s, context);" % (ind, out, TI, plain_type(t), slot)]
    if k == "request":
        return ["%s%sDeserializeInterfaceRequest(&%s, &%s, context);" % (ind, TI, slot, out)]
    if k == "interface":
        return ["%s%sDeserializeInterfacePtr(&%s, &%s, context);" % (ind, TI, slot, out)]
    if k == "associated":
        return ["%s%sDeserializeAssociatedInterfacePtrInfo(&%s, &%s, context);" %
                (ind, TI, slot, out)]
    if k == "string":
        return ["%sif (!%sDeserializeString(%s.Get(), &%s))" % (ind, TI, slot, out), fail]
    if is_byte_array(t):
        return ["%sif (!%sDeserializeByteArray(%s.Get(), &%s))" % (ind, TI, slot, out), fail]
    if k == "array":
        array, index = "array%d" % depth, "i%d" % depth
        # Like a string, a null array reads as empty.
        return (["%s{" % ind,
                 "%s  auto* %s = %s.Get();" % (ind, array, slot),
                 "%s  %s.clear();" % (ind, out),
                 "%s  %s.resize(%s ? %s->size() : 0);" % (ind, out, array, array),
                 "%s  for (size_t %s = 0; %s < %s.size(); ++%s) {" % (ind, index, index, out,
                                                                     index)] +
                emit_read(t.element, "%s->storage()[%s]" % (array, index),
                          "%s[%s]" % (out, index), ind + "    ", depth + 1) +
                ["%s  }" % ind, "%s}" % ind])
    if k == "struct":
        return ["%sif (!%s(%s.Get(), &%s, context))" % (ind, internal_name(t.decl, "_Deserialize"),
                                                       slot, out), fail]
    if k == "native_struct":
        return ["%sif (!%sDeserializeNativeStruct(%s.Get(), &%s))" % (ind, TI, slot, out), fail]
    raise ValueError(k)


def camel(name):
    return "".join(p[:1].upper() + p[1:] for p in name.split("_"))


def in_offset_order(fields):
    return sorted(fields, key=lambda f: (f.offset, f.bit or 0))


def data_view_accessor_h(f):
    t = f.type
    k = t.kind
    if k == "scalar":
        return "  %s %s() const { return data_->%s; }\n" % (SCALARS[t.name], f.name, f.name)
    if k == "enum":
        return ("  %s %s() const { return static_cast<%s>(data_->%s); }\n" %
                (qualified(t.decl), f.name, qualified(t.decl), f.name))
    if k in ("handle", "interface", "request", "associated"):
        return "  %s Take%s();\n" % (plain_type(t), camel(f.name))
    return "  bool Read%s(%s* output);\n" % (camel(f.name), value_type(t))


def data_view_accessor_cc(s, f):
    t = f.type
    k = t.kind
    view = "%sDataView" % s.name
    if k in ("scalar", "enum"):
        return ""
    context = "  %sSerializationContext* context = context_;\n  (void)context;\n" % TI
    if k in ("handle", "interface", "request", "associated"):
        return ("%s %s::Take%s() {\n" % (plain_type(t), view, camel(f.name)) + context +
                "  %s output;\n" % plain_type(t) +
                "\n".join(emit_read(t, "data_->" + f.name, "output", "  ")) + "\n"
                "  return output;\n}\n\n")
    return ("bool %s::Read%s(%s* output) {\n" % (view, camel(f.name), value_type(t)) + context +
            "  bool success = true;\n" +
            "\n".join(emit_read(t, "data_->" + f.name, "(*output)", "  ")) + "\n"
            "  return success;\n}\n\n")


def emit_data_view(s):
    out = ["class %sDataView {\n public:\n" % s.name,
           "  %sDataView() = default;\n" % s.name,
           "  %sDataView(internal::%s_Data* data, %sSerializationContext* context)\n"
           "      : data_(data), context_(context) {}\n\n" % (s.name, s.name, TI),
           "  bool is_null() const { return !data_; }\n"]
    out += [data_view_accessor_h(f) for f in s.fields]
    out.append("\n private:\n  internal::%s_Data* data_ = nullptr;\n"
               "  [[maybe_unused]] %sSerializationContext* context_ = nullptr;\n};\n\n" % (s.name, TI))
    return "".join(out)


def emit_data_view_cc(s):
    return "".join(data_view_accessor_cc(s, f) for f in s.fields)


def struct_cpp_type(s):
    if is_mapped(s):
        return s.attrs["Cpp"]
    return "::%s::%sPtr" % (s.module.namespace, s.name)


def traits_name(s):
    return "tether::StructTraits<::%s::%sDataView, %s>" % (s.module.namespace, s.name,
                                                          struct_cpp_type(s))


def getter_type(t):
    if t.kind in ("scalar", "enum", "native_enum"):
        return value_type(t)
    return "const %s&" % value_type(t)


def emit_traits_h(s):
    """Generated classes get a generated Read; a mapped type's traits are
    written by hand to these declarations."""
    ns = "::" + s.module.namespace
    out = ["template <>\nstruct StructTraits<%s::%sDataView, %s> {\n" % (ns, s.name,
                                                                         struct_cpp_type(s))]
    if is_mapped(s):
        for f in s.fields:
            out.append("  static %s %s(const %s& input);\n" % (getter_type(f.type), f.name,
                                                               s.attrs["Cpp"]))
    out.append("  static bool Read(%s::%sDataView data, %s* output);\n};\n\n" %
               (ns, s.name, struct_cpp_type(s)))
    return "".join(out)


def emit_traits_read_cc(s):
    if is_mapped(s):
        return ""
    ns = "::" + s.module.namespace
    out = ["bool %s::Read(%s::%sDataView data, %s* output) {\n" % (traits_name(s), ns, s.name,
                                                                  struct_cpp_type(s)),
           "  bool success = true;\n",
           "  %s result = %s::%s::New();\n" % (struct_cpp_type(s), ns, s.name)]
    for f in in_offset_order(s.fields):
        k = f.type.kind
        if k in ("scalar", "enum"):
            out.append("  result->%s = data.%s();\n" % (f.name, f.name))
        elif k in ("handle", "interface", "request", "associated"):
            out.append("  result->%s = data.Take%s();\n" % (f.name, camel(f.name)))
        else:
            out.append("  if (!data.Read%s(&result->%s))\n    success = false;\n" %
                       (camel(f.name), f.name))
    out.append("  *output = std::move(result);\n  return success;\n}\n\n")
    return "".join(out)


def serializer_decls(s):
    cpp = struct_cpp_type(s)
    return ("size_t %s_PrepareToSerialize(const %s& input, %sSerializationContext* context);\n"
            "void %s_Serialize(const %s& input, %sBuffer* buf, %sPointer<%s_Data>* output,\n"
            "    %sSerializationContext* context);\n"
            "bool %s_Deserialize(%s_Data* input, %s* output, %sSerializationContext* context);\n\n"
            % (s.name, cpp, TI, s.name, cpp, TI, TI, s.name, TI, s.name, s.name, cpp, TI))


def field_expr(s, f):
    if is_mapped(s):
        return "%s::%s(input)" % (traits_name(s), f.name)
    return "input->%s" % f.name


def emit_serializers_cc(s):
    cpp = struct_cpp_type(s)
    mapped = is_mapped(s)
    fields = in_offset_order(s.fields)
    out = ["size_t %s_PrepareToSerialize(const %s& input, %sSerializationContext* context) {\n"
           % (s.name, cpp, TI)]
    if not mapped:
        out.append("  if (!input)\n    return 0;\n")
    out.append("  size_t size = sizeof(%s_Data);\n" % s.name)
    for f in fields:
        out += [line + "\n" for line in emit_prepare(f.type, field_expr(s, f), "  ")]
    out.append("  (void)input;\n  (void)context;\n  return size;\n}\n\n")

    out.append("void %s_Serialize(const %s& input, %sBuffer* buf, %sPointer<%s_Data>* output,\n"
               "    %sSerializationContext* context) {\n" % (s.name, cpp, TI, TI, s.name, TI))
    if not mapped:
        out.append("  if (!input) {\n    output->Set(nullptr);\n    return;\n  }\n")
    out.append("  auto* result = static_cast<%s_Data*>(buf->Allocate(sizeof(%s_Data)));\n"
               "  result->header.num_bytes = sizeof(%s_Data);\n"
               "  result->header.version = 0;\n"
               "  output->Set(result);\n" % (s.name, s.name, s.name))
    for f in fields:
        out += [line + "\n" for line in emit_write(f.type, field_expr(s, f), "result->" + f.name,
                                                   "  ")]
        out += [line + "\n" for line in null_check(f.type, "result->" + f.name,
                                                   "%s in %s struct" % (f.name, s.wire_name))]
    out.append("  (void)context;\n}\n\n")

    out.append("bool %s_Deserialize(%s_Data* input, %s* output, %sSerializationContext* context) {\n"
               % (s.name, s.name, cpp, TI))
    if mapped:
        out.append("  if (!input)\n    return %sCallSetToNullIfExists();\n" % TI)
    else:
        out.append("  if (!input) {\n    output->reset();\n    return true;\n  }\n")
    out.append("  return %s::Read(::%s::%sDataView(input, context), output);\n}\n\n"
               % (traits_name(s), s.module.namespace, s.name))
    return "".join(out)
