#include "cli/batch_run.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "app/apply_transform.hpp"
#include "cli/command_context.hpp"
#include "cli/export_target.hpp"
#include "cli/output.hpp"
#include "cli/picture_writer.hpp"
#include "cli/range_selection.hpp"
#include "cli/usage.hpp"
#include "host/dispatch.hpp"
#include "numeric/refusal.hpp"
#include "sheet/a1_address.hpp"
#include "sheet/io/workbook_file.hpp"
#include "toolkit/text/conversion.hpp"

namespace orlenta::cli {

namespace {

// A message box's text on a terminal: carriage returns break lines as they do in the box.
std::string asLines(std::string text) {
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

void runCommand(CommandContext& c) {
  switch (c.options.command) {
    case Command::identify:
      return runIdentify(c);
    case Command::estimate:
      return runEstimate(c);
    case Command::forecast:
      return runForecast(c);
    case Command::movavg:
    case Command::rsi:
    case Command::macd:
      return runIndicator(c);
    case Command::transform:
      return runTransformOnly(c);
    case Command::select:
      return runSelect(c);
  }
}

void writeMessages(JsonWriter& json, const RecordingMessageSink& messages) {
  json.key("messages").beginArray();
  for (const auto& m : messages.messages) json.value(m);
  json.endArray();
}

// The document's opening keys: the command, where the series came from and what was plotted.
struct LoadedShape {
  std::string address;
  std::int32_t nobs = 0;
  std::int32_t columnCount = 0;
};

void writeCommon(JsonWriter& json, const BatchOptions& o, const std::optional<LoadedShape>& shape,
                 const std::string& sheetName) {
  json.field("command", commandName(o.command)).field("file", o.file).field("sheet", sheetName);
  json.key("transforms").beginArray();
  for (const auto& t : o.transforms) json.value(t.text);
  json.endArray();
  if (!shape) return;
  json.field("range", shape->address).field("nobs", shape->nobs).field("columnCount", shape->columnCount);
}

void writeSeries(JsonWriter& json, const app::Workspace& w) {
  writeNumbers(json, "x", w.horizontal());
  const RealVector plotted = w.workSeries();
  writeNumbers(json, "series", {plotted.span().begin(), plotted.span().end()});
  writeNumbers(json, "values", {w.values.span().begin(), w.values.span().end()});
}

// Draws the command's picture for --plot.
void writePicture(PictureWriter* pictures, chart::Chart& picture, const BatchOptions& o) {
  if (pictures == nullptr) throw Refusal("--plot: this program draws no pictures");
  // Checked once more just before the file is written, as the export is.
  if (auto problem = outputTargetProblem("--plot", o.file, o.plot.path)) throw InputError(*problem);
  pictures->write(picture, o.plot);
}

}  // namespace

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool colour,
             PictureWriter* pictures) {
  return runBatch(args, out, err, RunTerminal{.colour = colour}, pictures);
}

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const RunTerminal& terminal,
             PictureWriter* pictures) {
  const bool colour = terminal.colour;
  const ParseResult parsed = parseCommandLine(args);
  switch (parsed.kind) {
    case ParseResult::Kind::help:
      out << (parsed.command ? commandUsage(*parsed.command) : toolUsage());
      return exitSuccess;
    case ParseResult::Kind::version:
      out << versionText();
      return exitSuccess;
    case ParseResult::Kind::usageError:
      err << "orlenta-batch: " << parsed.error << "\n\n"
          << (parsed.command ? commandUsage(*parsed.command) : toolUsage());
      return exitUsage;
    case ParseResult::Kind::run:
      break;
  }
  const BatchOptions& o = parsed.options;
  const text::LocaleSettings locale = text::settingsFromUserLocale();
  RecordingMessageSink messages;
  std::optional<app::Workspace> workspace;
  std::optional<LoadedShape> shape;
  std::string sheetName;
  std::string text;
  std::optional<std::string> failure;  // the command's output is complete, but it did not succeed
  JsonWriter json(o.json);             // the text mode builds no document
  json.beginObject();

  const auto fail = [&](const std::string& message, bool fromWindow) {
    if (o.json) {
      JsonWriter doc;
      doc.beginObject();
      writeCommon(doc, o, shape, sheetName);
      doc.field("error", message);
      writeMessages(doc, messages);
      doc.endObject();
      out << doc.text() << '\n';
    } else {
      out << text;
    }
    err << (fromWindow ? "" : "orlenta-batch: ") << asLines(message) << '\n';
    return exitAnalysisStopped;
  };

  try {
    if (o.exportPath) {
      if (auto problem = exportTargetProblem(o.file, *o.exportPath)) throw InputError(*problem);
    }
    if (o.plot.requested()) {
      if (auto problem = outputTargetProblem("--plot", o.file, o.plot.path)) throw InputError(*problem);
    }
    sheet::EmbeddedHost host(o.file);
    const std::string rangeWarning =
        selectRange(host.workbook(), o.sheet, o.range ? sheet::parseRangeAddress(*o.range) : std::nullopt);
    if (!rangeWarning.empty()) err << "orlenta-batch: " << rangeWarning << '\n';
    sheetName = host.workbook().activeSheet().name();
    workspace = app::loadWorkspace(host.host(), messages);
    shape = LoadedShape{workspace->address, workspace->nobs, workspace->columnCount};
    for (const TransformStep& step : o.transforms) app::applyTransform(*workspace, step, messages, locale);

    writeCommon(json, o, shape, sheetName);
    CommandContext context{o, *workspace, host, locale, messages, text, json, colour, terminal};
    std::optional<chart::Chart> picture;
    if (o.plot.requested()) context.picture = &picture.emplace();
    runCommand(context);
    failure = context.failure;
    // A command that did not succeed draws nothing, as it exports nothing.
    if (picture && !failure) writePicture(pictures, *picture, o);
  } catch (const app::LoadFailure& e) {
    shape = LoadedShape{e.address, e.nobs, e.columnCount};
    return fail(e.what(), true);
  } catch (const app::AnalysisStop& e) {
    return fail(e.what(), true);
  } catch (const sheet::WorkbookFileError& e) {
    return fail(e.what(), false);
  } catch (const InputError& e) {
    return fail(e.what(), false);
  } catch (const host::HostError& e) {
    return fail(std::string("host error: ") + e.what(), false);
  } catch (const text::ConversionError& e) {
    messages.showMessage(e.what());
    return fail(e.what(), true);
  } catch (const std::bad_alloc&) {
    return fail("not enough memory", false);
  } catch (const std::exception& e) {
    return fail(e.what(), false);
  }

  if (o.json) {
    writeSeries(json, *workspace);
    writeMessages(json, messages);
    if (failure) json.field("error", *failure);
    json.endObject();
    out << json.text() << '\n';
  } else {
    out << text;
    if (o.series) {
      if (!text.empty()) out << '\n';
      out << slotsCsv(workspace->slots, workspace->nobs, workspace->columnCount);
    }
  }
  if (!failure) return exitSuccess;
  err << asLines(*failure) << '\n';
  return exitAnalysisStopped;
}

}  // namespace orlenta::cli
