/*
 * Defines the shared scheme names, separator and length limit. The header's extern declarations
 * give these constants external linkage; without them each would be local to this file.
 */
#include "url/url_constants.h"

namespace url {

const char kAboutScheme[] = "about";
const char kDataScheme[] = "data";
const char kFileScheme[] = "file";
const char kFileSystemScheme[] = "filesystem";
const char kFtpScheme[] = "ftp";
const char kGopherScheme[] = "gopher";
const char kHttpScheme[] = "http";
const char kHttpsScheme[] = "https";
const char kJavaScriptScheme[] = "javascript";
const char kMailToScheme[] = "mailto";
const char kWsScheme[] = "ws";
const char kWssScheme[] = "wss";
const char kHttpSuboriginScheme[] = "http-so";
const char kHttpsSuboriginScheme[] = "https-so";

const char kStandardSchemeSeparator[] = "://";

// That is 2,097,152 characters.
const size_t kMaxURLChars = 2 * 1024 * 1024;

}  // namespace url
