/*
 * Checks that the stored sample layout is byte for byte what SampleLayout::build makes, that it
 * loads with the expected geometry and line counts and passes analysis, and that a label rendered
 * from it matches a reviewed PNG. With KQ_UPDATE_REFERENCE set, the layout file and the reference
 * image are rewritten before they are compared, so in that run those comparisons pass by
 * construction.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RenderFixtures.h"
#include "core/ScriptedUserInterface.h"
#include "labels/KqdFile.h"
#include "labels/SampleLayout.h"
#include "render/LabelRenderer.h"

using namespace kq::labels;
using namespace kq::render;
using namespace kq::render::test;

namespace {

// Binary mode keeps every byte for the comparison with toBytes; a missing file gives an empty
// string and fails it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The installed sample layout is exactly what the builder makes, loads, fits
// its sheet, and prints as reviewed.
TEST(SampleLayout, InstalledFileIsTheBuiltLayout) {
    app();
    const LabelLayout sample = SampleLayout::build();
    const std::string installed = KQ_SOURCE_DIR "/data/layouts/sample.kqd";
    if (updatingReferences())
        std::ofstream(installed, std::ios::binary) << KqdFile::toBytes(sample);
    EXPECT_EQ(readFile(installed), KqdFile::toBytes(sample));

    const LabelLayout loaded = KqdFile::load(installed);
    // 700 and 371 tenths are 70 x 37.1 mm; three columns span 210 mm and eight rows 296.8 mm of
    // the A4 sheet, giving 24.
    EXPECT_EQ(loaded.Page.labelsPerSheet(), 24);
    EXPECT_DOUBLE_EQ(loaded.Page.labelWidth(), 700);
    EXPECT_DOUBLE_EQ(loaded.Page.labelHeight(), 371);
    EXPECT_EQ(LayoutTools::counts(loaded), (LineCounts{4, 1}));
    EXPECT_EQ(loaded.Page.QSOLines, 4);
    EXPECT_EQ(loaded.Page.FooterLines, 1);
    kq::core::ScriptedUserInterface ui;
    EXPECT_EQ(LayoutTools::analyzeLayout(loaded, ui, false), 0);

    const QImage image = LabelRenderer(loaded).renderToImage(sampleRecord(), 300);
    const std::string reference = KQ_TEST_DATA_DIR "/render/sample-label.png";
    // A copy goes to the build folder on every run, so a failing image can be inspected.
    image.save(QString::fromStdString(std::string(KQ_BINARY_DIR) + "/sample-label.png"));
    if (updatingReferences()) image.save(QString::fromStdString(reference));
    const QImage expected(QString::fromStdString(reference));
    ASSERT_FALSE(expected.isNull()) << reference;
    // Up to 0.5 % of pixels may differ by more than 64 in a colour channel.
    EXPECT_LT(differingFraction(image, expected), 0.005);
}

}  // namespace
