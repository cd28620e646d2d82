"""Emits the classes of each interface: the abstract interface, its proxy,
stub and stub dispatch, and per reply method a responder and a forwarder.
The validators are emitted by generate.py."""

import serialization as ser

TI = ser.TI

# Small library values passed by value, like numbers.
BY_VALUE = {"base::TimeDelta", "base::TimeTicks"}


def arg_type(t):
    if ser.value_type(t) in BY_VALUE:
        return ser.value_type(t)
    return ser.param_type(t)


def passes_associated(t):
    if t.kind == "associated":
        return True
    if t.kind == "array":
        return passes_associated(t.element)
    return False


def interface_passes_associated(i):
    for m in i.methods:
        for s in (m.params, m.response):
            if s and any(passes_associated(f.type) for f in s.fields):
                return True
    return False


def callback_name(m):
    return "%sCallback" % m.name


def callback_type(m):
    return "base::Callback<void(%s)>" % ", ".join(arg_type(f.type) for f in m.response.fields)


def can_fail(t):
    return t.kind in ("native_enum", "string", "array", "struct", "native_struct")


def method_args(m, prefix="", with_callback=True):
    args = ["%s %s%s" % (arg_type(f.type), prefix, f.name) for f in m.params.fields]
    if m.response and with_callback:
        args.append("const %s& callback" % callback_name(m))
    return ", ".join(args)


def emit_forward_decls(i):
    n = i.name
    return ("class %s;\n" % n +
            "class %sInterfaceBase {};\n" % n +
            "using %sPtr = tether::InterfacePtr<%s>;\n" % (n, n) +
            "using %sPtrInfo = tether::InterfacePtrInfo<%s>;\n" % (n, n) +
            "using %sRequest = tether::InterfaceRequest<%s>;\n" % (n, n) +
            "using %sAssociatedPtr = tether::AssociatedInterfacePtr<%s>;\n" % (n, n) +
            "using %sAssociatedPtrInfo = tether::AssociatedInterfacePtrInfo<%s>;\n" % (n, n) +
            "using %sAssociatedRequest = tether::AssociatedInterfaceRequest<%s>;\n" % (n, n) +
            "class %sProxy;\n" % n +
            "template <typename ImplRefTraits = tether::RawPtrImplRefTraits<%s>>\n"
            "class %sStub;\n" % (n, n) +
            "class %sRequestValidator;\n" % n +
            ("class %sResponseValidator;\n" % n if has_replies(i) else "") + "\n")


def has_replies(i):
    return any(m.response for m in i.methods)


def full_name(i):
    return "%s::%s" % (i.module.namespace, i.name)


def emit_interface(i):
    n = i.name
    out = ["class %s : public %sInterfaceBase {\n public:\n" % (n, n),
           '  static constexpr const char* Name_ = "%s";\n' % full_name(i),
           "  static constexpr uint32_t Version_ = 0;\n",
           "  static constexpr bool PassesAssociatedKinds_ = %s;\n" %
           ("true" if interface_passes_associated(i) else "false"),
           "  static constexpr bool HasSyncMethods_ = false;\n\n",
           "  using Proxy_ = %sProxy;\n" % n,
           "  using Stub_ = %sStub<>;\n" % n,
           "  using RequestValidator_ = %sRequestValidator;\n" % n,
           "  using ResponseValidator_ = %s;\n\n" %
           ("%sResponseValidator" % n if has_replies(i) else "tether::PassThroughFilter")]
    for m in i.methods:
        if m.response:
            out.append("  using %s = %s;\n" % (callback_name(m), callback_type(m)))
    out.append("\n  virtual ~%s() {}\n\n" % n)
    for m in i.methods:
        out.append("  virtual void %s(%s) = 0;\n" % (m.name, method_args(m)))
    out.append("};\n\n")

    out.append("class %sProxy : public %s {\n public:\n" % (n, n) +
               "  explicit %sProxy(tether::MessageReceiverWithResponder* receiver)\n"
               "      : receiver_(receiver) {}\n\n" % n)
    for m in i.methods:
        out.append("  void %s(%s) override;\n" % (m.name, method_args(m)))
    out.append("\n private:\n  tether::MessageReceiverWithResponder* receiver_;\n};\n\n")

    out.append("class %sStubDispatch {\n public:\n" % n +
               "  static bool Accept(%s* impl, tether::Message* message);\n" % n +
               "  static bool AcceptWithResponder(\n"
               "      %s* impl, tether::Message* message,\n"
               "      std::unique_ptr<tether::MessageReceiverWithStatus> responder);\n};\n\n" % n)

    out.append("""template <typename ImplRefTraits>
class %(n)sStub : public tether::MessageReceiverWithResponderStatus {
 public:
  using ImplPointerType = typename ImplRefTraits::PointerType;

  %(n)sStub() {}
  ~%(n)sStub() override {}

  void set_sink(ImplPointerType sink) { sink_ = std::move(sink); }
  ImplPointerType& sink() { return sink_; }

  bool Accept(tether::Message* message) override {
    if (ImplRefTraits::IsNull(sink_))
      return false;
    return %(n)sStubDispatch::Accept(ImplRefTraits::GetRawPointer(&sink_), message);
  }

  bool AcceptWithResponder(
      tether::Message* message,
      std::unique_ptr<tether::MessageReceiverWithStatus> responder) override {
    if (ImplRefTraits::IsNull(sink_))
      return false;
    return %(n)sStubDispatch::AcceptWithResponder(ImplRefTraits::GetRawPointer(&sink_), message,
                                                std::move(responder));
  }

 private:
  ImplPointerType sink_{};
};

""" % {"n": n})
    return "".join(out)


def params_data(s):
    return "internal::%s_Data" % s.name


def emit_build(i, m, s, flags, direction, extra=()):
    """Sizes, builds and writes the message of |s| from the `in_` values."""
    out = ["  %sSerializationContext serialization_context;\n" % TI,
           "  %sSerializationContext* context = &serialization_context;\n" % TI,
           "  size_t size = sizeof(%s);\n" % params_data(s)]
    for f in s.fields:
        out += [line + "\n" for line in ser.emit_prepare(f.type, "in_" + f.name, "  ")]
    out.append("  %sMessageBuilder builder(internal::k%s_%s_Name, %s, size,\n"
               "                                     context->associated_endpoint_count);\n"
               % (TI, i.name, m.name, flags))
    out += ["  %s\n" % line for line in extra]
    out.append("  %sBuffer* buf = builder.buffer();\n" % TI +
               "  auto* params = static_cast<%s*>(buf->Allocate(sizeof(%s)));\n"
               % (params_data(s), params_data(s)) +
               "  params->header.num_bytes = sizeof(%s);\n" % params_data(s) +
               "  params->header.version = 0;\n")
    for f in ser.in_offset_order(s.fields):
        out += [line + "\n" for line in ser.emit_write(f.type, "in_" + f.name, "params->" + f.name,
                                                       "  ")]
        out += [line + "\n" for line in ser.null_check(
            f.type, "params->" + f.name, "%s in %s.%s %s" % (f.name, i.name, m.name, direction))]
    out.append("  tether::Message* message = builder.message();\n"
               "  serialization_context.handles.Swap(message->mutable_handles());\n"
               "  message->mutable_associated_endpoint_handles()->swap(\n"
               "      serialization_context.associated_endpoint_handles);\n")
    return "".join(out)


def emit_read_params(s, description):
    """Reads the fields of |s| from `message` into `in_` locals; on failure
    reports |description| and returns false."""
    out = ["  auto* params = reinterpret_cast<%s*>(message->mutable_payload());\n" % params_data(s),
           "  %sSerializationContext serialization_context;\n" % TI,
           "  %sSerializationContext* context = &serialization_context;\n" % TI,
           "  serialization_context.handles.Swap(message->mutable_handles());\n",
           "  serialization_context.associated_endpoint_handles.swap(\n"
           "      *message->mutable_associated_endpoint_handles());\n",
           "  (void)params;\n  (void)context;\n"]
    failing = any(can_fail(f.type) for f in s.fields)
    if failing:
        out.append("  bool success = true;\n")
    for f in s.fields:
        init = "{}" if f.type.kind in ("scalar", "enum", "native_enum") else ""
        out.append("  %s in_%s%s;\n" % (ser.value_type(f.type), f.name, init))
    for f in ser.in_offset_order(s.fields):
        out += [line + "\n" for line in ser.emit_read(f.type, "params->" + f.name, "in_" + f.name,
                                                      "  ")]
    if failing:
        out.append("  if (!success) {\n"
                   "    %sReportValidationErrorForMessage(message,\n"
                   "        %sVALIDATION_ERROR_DESERIALIZATION_FAILED, \"%s\");\n"
                   "    return false;\n  }\n" % (TI, TI, description))
    return "".join(out)


def moved_args(s):
    return ["std::move(in_%s)" % f.name for f in s.fields]


def emit_interface_cc(i):
    n = i.name
    out = []
    for m in i.methods:
        flags = "tether::Message::kFlagExpectsResponse" if m.response else "0"
        out.append("void %sProxy::%s(%s) {\n" % (n, m.name, method_args(m, "in_")))
        out.append(emit_build(i, m, m.params, flags, "request"))
        if m.response:
            out.append("  std::unique_ptr<tether::MessageReceiver> forwarder(\n"
                       "      new %s_%s_ForwardToCallback(callback));\n" % (n, m.name) +
                       "  ignore_result(receiver_->AcceptWithResponder(message, "
                       "std::move(forwarder)));\n}\n\n")
        else:
            out.append("  ignore_result(receiver_->Accept(message));\n}\n\n")

    for m in i.methods:
        if not m.response:
            continue
        r = m.response
        cls = "%s_%s_ProxyToResponder" % (n, m.name)
        out.append("""%(cls)s::~%(cls)s() {
  // The implementation dropped the callback without answering.
  if (responder_)
    responder_->DCheckInvalid("The callback passed to %(n)s::%(m)s() was never run.");
}

""" % {"cls": cls, "n": n, "m": m.name})
        args = ", ".join("%s in_%s" % (arg_type(f.type), f.name) for f in r.fields)
        out.append("void %s::Run(%s) {\n" % (cls, args))
        out.append(emit_build(i, m, r, "tether::Message::kFlagIsResponse |\n"
                              "      (is_sync_ ? tether::Message::kFlagIsSync : 0)", "response",
                              ["builder.message()->set_request_id(request_id_);"]))
        out.append("  ignore_result(responder_->Accept(message));\n"
                   "  responder_ = nullptr;\n}\n\n")

        fwd = "%s_%s_ForwardToCallback" % (n, m.name)
        out.append("bool %s::Accept(tether::Message* message) {\n" % fwd)
        out.append(emit_read_params(r, "%s::%s response deserializer" % (n, m.name)))
        out.append("  if (!callback_.is_null()) {\n"
                   "    %sMessageDispatchContext dispatch_context(message);\n" % TI +
                   "    callback_.Run(%s);\n  }\n  return true;\n}\n\n" %
                   ", ".join(moved_args(r)))

    for with_reply in (False, True):
        if with_reply:
            out.append("bool %sStubDispatch::AcceptWithResponder(\n"
                       "    %s* impl, tether::Message* message,\n"
                       "    std::unique_ptr<tether::MessageReceiverWithStatus> responder) {\n"
                       % (n, n))
        else:
            out.append("bool %sStubDispatch::Accept(%s* impl, tether::Message* message) {\n"
                       % (n, n))
        methods = [m for m in i.methods if bool(m.response) == with_reply]
        if not methods:
            out.append("  (void)impl;\n  (void)message;\n")
            if with_reply:
                out.append("  (void)responder;\n")
            out.append("  return false;\n}\n\n")
            continue
        out.append("  switch (message->header()->name) {\n")
        for m in methods:
            out.append("    case internal::k%s_%s_Name: {\n" % (n, m.name))
            body = emit_read_params(m.params, "%s::%s deserializer" % (n, m.name))
            out.append("".join("    " + line + "\n" if line else "\n"
                               for line in body.rstrip("\n").split("\n")))
            args = moved_args(m.params)
            if with_reply:
                out.append("      %s::%s callback = %s_%s_ProxyToResponder::CreateCallback(\n"
                           "          message->request_id(),\n"
                           "          message->has_flag(tether::Message::kFlagIsSync),\n"
                           "          std::move(responder));\n" % (n, callback_name(m), n, m.name))
                args.append("callback")
            out.append('      TRACE_EVENT0("tetherm", "%s::%s");\n' % (n, m.name) +
                       "      %sMessageDispatchContext dispatch_context(message);\n" % TI +
                       "      impl->%s(%s);\n" % (m.name, ", ".join(args)) +
                       "      return true;\n    }\n")
        out.append("  }\n")
        if with_reply:
            out.append("  (void)responder;\n")
        out.append("  return false;\n}\n\n")
    return "".join(out)


def emit_reply_classes_h(i):
    n = i.name
    out = []
    for m in i.methods:
        if not m.response:
            continue
        cls = "%s_%s_ProxyToResponder" % (n, m.name)
        args = ", ".join("%s in_%s" % (arg_type(f.type), f.name) for f in m.response.fields)
        out.append("""// Sends the reply to one %(n)s::%(m)s request; owned by the reply
// callback, which runs it at most once.
class %(cls)s {
 public:
  static %(n)s::%(cb)s CreateCallback(
      uint64_t request_id, bool is_sync,
      std::unique_ptr<tether::MessageReceiverWithStatus> responder) {
    std::unique_ptr<%(cls)s> proxy(new %(cls)s(request_id, is_sync, std::move(responder)));
    return base::Bind(&%(cls)s::RunOnce, base::Passed(&proxy));
  }

  %(cls)s(const %(cls)s&) = delete;
  %(cls)s& operator=(const %(cls)s&) = delete;
  ~%(cls)s();

  void Run(%(args)s);

 private:
  %(cls)s(uint64_t request_id, bool is_sync,
      std::unique_ptr<tether::MessageReceiverWithStatus> responder)
      : request_id_(request_id), is_sync_(is_sync), responder_(std::move(responder)) {}

  static void RunOnce(std::unique_ptr<%(cls)s> proxy%(sep)s%(args)s) {
    proxy->Run(%(fwd)s);
  }

  const uint64_t request_id_;
  const bool is_sync_;
  std::unique_ptr<tether::MessageReceiverWithStatus> responder_;
};

// Reads the reply to one %(n)s::%(m)s request and runs the caller's callback.
class %(n)s_%(m)s_ForwardToCallback : public tether::MessageReceiver {
 public:
  explicit %(n)s_%(m)s_ForwardToCallback(const %(n)s::%(cb)s& callback)
      : callback_(callback) {}
  %(n)s_%(m)s_ForwardToCallback(const %(n)s_%(m)s_ForwardToCallback&) = delete;
  %(n)s_%(m)s_ForwardToCallback& operator=(const %(n)s_%(m)s_ForwardToCallback&) = delete;

  bool Accept(tether::Message* message) override;

 private:
  %(n)s::%(cb)s callback_;
};

""" % {"n": n, "m": m.name, "cls": cls, "cb": callback_name(m), "args": args,
       "sep": ", " if args else "",
       "fwd": ", ".join("std::move(in_%s)" % f.name for f in m.response.fields)})
    return "".join(out)


def emit_echo(i):
    """A test implementation that sends every call it gets again through a
    proxy over |receiver|."""
    n = i.name
    q = "::%s::%s" % (i.module.namespace, n)
    out = ["class %sEcho : public %s {\n public:\n" % (n, q),
           "  explicit %sEcho(tether::MessageReceiverWithResponder* receiver)\n"
           "      : proxy_(receiver) {}\n\n" % n]
    for m in i.methods:
        args = []
        for f in m.params.fields:
            if f.type.kind == "associated":
                args.append("Repend(std::move(%s))" % f.name)
            else:
                args.append("std::move(%s)" % f.name)
        if m.response:
            args.append("callback")
        out.append("  void %s(%s) override {\n    proxy_.%s(%s);\n  }\n" %
                   (m.name, method_args(m), m.name, ", ".join(args)))
    out.append("""
 private:
  // A received associated end is already attached to its pipe and cannot be
  // sent again; a new pending end takes its place.
  template <typename Interface>
  static tether::AssociatedInterfacePtrInfo<Interface> Repend(
      tether::AssociatedInterfacePtrInfo<Interface> info) {
    if (!info.is_valid())
      return info;
    tether::AssociatedInterfacePtrInfo<Interface> fresh;
    ignore_result(tether::MakeRequest(&fresh));
    return fresh;
  }

  %sProxy proxy_;
};

""" % q)
    replies = [m for m in i.methods if m.response]
    if replies:
        out.append("// Reads |message| as a reply of %s, with no callback to run.\n" % n)
        out.append("inline bool Accept%sResponse(tether::Message* message) {\n"
                   "  switch (message->name()) {\n" % n)
        for m in replies:
            out.append("    case %sk%s_%s_Name:\n"
                       "      return %s_%s_ForwardToCallback(%s::%s()).Accept(message);\n"
                       % ("::%s::internal::" % i.module.namespace, n, m.name,
                          "::%s::%s" % (i.module.namespace, n), m.name, q, callback_name(m)))
        out.append("  }\n  return false;\n}\n\n")
    return "".join(out)
