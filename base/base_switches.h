#ifndef BASE_BASE_SWITCHES_H_
#define BASE_BASE_SWITCHES_H_

namespace switches {

extern const char kForceUIDirection[];
extern const char kV[];
extern const char kVModule[];

}  // namespace switches

#endif  // BASE_BASE_SWITCHES_H_
