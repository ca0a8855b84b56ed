#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "private_config.h"
#include "widgets/zenteis.h"

// Runs the tests on a screen of 120 dots per inch (12 twips per pixel):
// the font dpi is raised without scaling the window's pixels.
int main(int argc, char** argv) {
    // No window of the tests reads or writes the user's saved premises.
    const zelbo::test::PrivateConfig config;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_FONT_DPI", "120");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    QApplication app(argc, argv);
    zelbo::installFontSubstitutions();
    QApplication::setFont(QFont(QString::fromUtf8(zelbo::kFontPGothic), 9));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
