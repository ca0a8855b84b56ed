#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "private_config.h"
#include "widgets/zenteis.h"

// Runs the main window tests under a QApplication set up as the program sets
// itself up, offscreen when no platform is named.
int main(int argc, char** argv) {
    // No window of the tests reads or writes the user's saved premises.
    const zelbo::test::PrivateConfig config;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    zelbo::installFontSubstitutions();
    QApplication::setFont(QFont(QString::fromUtf8(zelbo::kFontPGothic), 9));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
