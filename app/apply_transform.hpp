// The transformations dialog's OK: one transformation of the plotted series, drawn into OBSY.
#pragma once

#include "app/transform_step.hpp"
#include "app/workspace.hpp"
#include "numeric/message_sink.hpp"
#include "toolkit/text/locale_settings.hpp"

namespace orlenta::app {

// Transforms the series plotted in OBSY, replaces it by the result and sets the title. A refused
// argument or a failed transformation shows its message and throws AnalysisStop with it; the
// chart then stays as it was.
void applyTransform(Workspace& workspace, const TransformStep& step, MessageSink& messages,
                    const text::LocaleSettings& locale);

}  // namespace orlenta::app
