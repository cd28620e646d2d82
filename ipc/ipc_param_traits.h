#ifndef IPC_IPC_PARAM_TRAITS_H_
#define IPC_IPC_PARAM_TRAITS_H_

// How legacy pickled parameters are sized, written and read.

#include "base/pickle.h"
#include "base/time/time.h"

namespace IPC {

template <class P>
struct ParamTraits;

template <>
struct ParamTraits<base::TimeTicks> {
  using param_type = base::TimeTicks;

  static void GetSize(base::PickleSizer* sizer, const param_type&) { sizer->AddInt64(); }

  static void Write(base::Pickle* m, const param_type& p) { m->WriteInt64(p.ToInternalValue()); }

  // |r| is left alone when the read fails.
  static bool Read(const base::Pickle*, base::PickleIterator* iter, param_type* r) {
    int64_t value;
    if (!iter->ReadInt64(&value))
      return false;
    *r = base::TimeTicks::FromInternalValue(value);
    return true;
  }
};

}  // namespace IPC

#endif  // IPC_IPC_PARAM_TRAITS_H_
