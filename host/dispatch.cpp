// Names of the call kinds, for messages.
#include "host/dispatch.hpp"

namespace orlenta::host {

std::string_view callKindName(CallKind kind) {
  switch (kind) {
    case CallKind::method:
      return "method";
    case CallKind::propertyGet:
      return "property get";
    case CallKind::propertyPut:
      return "property put";
  }
  return "unknown";
}

}  // namespace orlenta::host
