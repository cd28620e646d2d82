/*
 * Copies a cue's times and strings into members that nothing changes later; the private destructor
 * leaves deletion to reference counting.
 */
#include "media/base/text_cue.h"

namespace media {

TextCue::TextCue(const base::TimeDelta& timestamp,
                 const base::TimeDelta& duration,
                 const std::string& id,
                 const std::string& settings,
                 const std::string& text)
    : timestamp_(timestamp), duration_(duration), id_(id), settings_(settings), text_(text) {}

TextCue::~TextCue() {}

}  // namespace media
