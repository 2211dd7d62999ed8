#include "app/application.h"

const char* CommandLineAfterProgramName(const char* commandLine) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(commandLine);
  if (at == nullptr) return "";
  if (*at == '"') {
    // A quoted name runs to the next quote, which goes with it; a name whose
    // quote never closes takes the whole line.
    ++at;
    while (*at != '\0' && *at != '"') ++at;
    if (*at == '"') ++at;
  } else {
    while (*at > ' ') ++at;
  }
  while (*at != '\0' && *at <= ' ') ++at;
  return reinterpret_cast<const char*>(at);
}
