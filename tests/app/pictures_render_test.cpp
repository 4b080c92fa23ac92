// Every picture of the airline sample drawn offscreen into the test output folder, as PNG at
// device pixel ratios 1 and 2 and as SVG, to be looked at; the checks catch blank or broken files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <functional>
#include <limits>

#include "app/apply_transform.hpp"
#include "app/indicator_graphs.hpp"
#include "app/pictures/correlogram_picture.hpp"
#include "app/pictures/forecast_picture.hpp"
#include "app/pictures/slots_picture.hpp"
#include "chart/render/picture_file.hpp"
#include "tests/app/airline_pictures.hpp"

namespace orlenta::pictures {
namespace {

QString outputPath(const std::string& name) {
  QDir().mkpath(ORLENTA_TEST_OUTPUT_DIR);
  return QString(ORLENTA_TEST_OUTPUT_DIR) + "/" + QString::fromStdString(name);
}

using Builder = std::function<void(chart::Chart&)>;

struct Kind {
  std::string name;
  Builder build;
  bool coloured = true;  // draws coloured lines, bars or bands (the transformed series is black)
};

std::vector<Kind> pictureKinds() {
  std::vector<Kind> kinds;
  kinds.push_back({"correlogram", [](chart::Chart& c) {
                     const auto w = testing::airlineWorkspace();
                     buildCorrelogramPicture(c, testing::airlineIdentification(w).rows,
                                             correlogramTitle("Correlogram of $A$2:$B$145  DIF (1)(12)  LOG"));
                   }});
  kinds.push_back(
      {"forecast", [](chart::Chart& c) {
         const auto w = testing::airlineWorkspace();
         const auto result = testing::airlineForecast(w, 132);
         const RealVector series = w.workSeries();
         const auto dates = w.horizontal();
         buildForecastPicture(
             c, {series.span(), dates, result.origin, result.rows, 12, 0, {"Forecasts of $A$2:$B$145 from case 132"}});
       }});
  kinds.push_back({"forecast-unbounded", [](chart::Chart& c) {
                     const double inf = std::numeric_limits<double>::infinity();
                     const std::vector<double> series{3.0, 4.0, 3.5, 5.0};
                     const std::vector<arima::ForecastRow> rows{{5, 4.0, 5.0, 6.0, std::nullopt, 0.5},
                                                                {6, -inf, 5.5, inf, std::nullopt, inf}};
                     buildForecastPicture(c, {series, {}, 4, rows, 0, 0, {"unbounded"}});
                   }});
  kinds.push_back({"macd", [](chart::Chart& c) {
                     auto w = testing::airlineWorkspace();
                     RecordingMessageSink messages;
                     app::graphMacd(w, {10, 26, 10}, messages, {});
                     buildSlotsPicture(c, w.slots, {w.title, true, true});
                   }});
  kinds.push_back({"rsi", [](chart::Chart& c) {
                     auto w = testing::airlineWorkspace();
                     RecordingMessageSink messages;
                     app::graphRsi(w, {9, 70, 30}, messages, {});
                     buildSlotsPicture(c, w.slots, {w.title, true, true});
                   }});
  kinds.push_back({"movavg", [](chart::Chart& c) {
                     auto w = testing::airlineWorkspace();
                     RecordingMessageSink messages;
                     app::graphMovingAverages(w, {10, 30}, messages, {});
                     buildSlotsPicture(c, w.slots, {w.title, true, false});
                   }});
  kinds.push_back({"transform",
                   [](chart::Chart& c) {
                     auto w = testing::airlineWorkspace();
                     RecordingMessageSink messages;
                     app::TransformStep step;
                     step.kind = app::TransformKind::log;
                     app::applyTransform(w, step, messages, {});
                     buildSlotsPicture(c, w.slots, {w.title, true, false});
                   },
                   false});
  return kinds;
}

// Pixels neither white nor grey: the coloured lines, bars and bands.
int colouredPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - c.green()) > 40 || std::abs(c.green() - c.blue()) > 40) ++count;
    }
  }
  return count;
}

// Pixels of the black lines and texts.
int darkPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) < 60;
  }
  return count;
}

TEST(PictureFiles, EveryKindDrawsAsPngAndSvg) {
  for (const Kind& kind : pictureKinds()) {
    SCOPED_TRACE(kind.name);
    for (const qreal ratio : {1.0, 2.0}) {
      chart::Chart c;
      kind.build(c);
      const QString path = outputPath(kind.name + (ratio > 1 ? "@2x" : "") + ".png");
      chart::writePictureFile(c, path, chart::PictureFileFormat::png, {1200, 800}, ratio);
      const QImage image(path);
      ASSERT_FALSE(image.isNull());
      EXPECT_EQ(image.width(), static_cast<int>(1200 * ratio));
      EXPECT_EQ(image.height(), static_cast<int>(800 * ratio));
      if (kind.coloured) {
        EXPECT_GT(colouredPixels(image), 50);
      }
      EXPECT_GT(darkPixels(image), 500);
    }
    chart::Chart c;
    kind.build(c);
    const QString svg = outputPath(kind.name + ".svg");
    chart::writePictureFile(c, svg, chart::PictureFileFormat::svg, {1200, 800});
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<svg"));
    EXPECT_TRUE(text.contains("<text"));    // labels stay text
    EXPECT_FALSE(text.contains("<image"));  // and nothing is a bitmap
  }
}

TEST(PictureFiles, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  chart::Chart c;
  buildCorrelogramPicture(c, {}, {"empty"});
  const QString path = outputPath("no-such-folder/picture.png");
  EXPECT_THROW(chart::writePictureFile(c, path, chart::PictureFileFormat::png, {400, 300}), chart::PictureFileError);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_THROW(chart::writePictureFile(c, outputPath("empty.png"), chart::PictureFileFormat::png, {0, 300}),
               chart::PictureFileError);
}

}  // namespace
}  // namespace orlenta::pictures
