// The Worksheets collection of a Calc document behind the hosts' Worksheets members: Add inserts
// a sheet before the active one and activates it.
#pragma once

#include <memory>

#include "calc/document_link.hpp"
#include "host/dispatch.hpp"

namespace orlenta::calc {

[[nodiscard]] host::DispatchPtr calcWorksheets(std::shared_ptr<DocumentLink> link);

}  // namespace orlenta::calc
