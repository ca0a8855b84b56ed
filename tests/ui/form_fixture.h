#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <cstdint>

#include "private_config.h"
#include "results/panel_texts.h"
#include "results/rireki_panel.h"
#include "results/value_panel.h"
#include "ui/digi_menu.h"
#include "ui/form_digi.h"

namespace zelbo {

// A main window on premises, a store and a settings folder of its own (so
// that it starts as at the first start), shown by the test and closed after
// it; menu items are clicked by their names.
class FormFixture : public ::testing::Test {
protected:
    void showForm(std::uint64_t seed) {
        form.simulation().seed(seed);
        form.show();
    }
    void TearDown() override {
        if (form.isVisible()) {
            form.close();
        }
    }
    void click(const char* item) {
        QAction* a = form.menu()->action(item);
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }

    // Today's panel, the clock and today's history list show the run state.
    void expectPanelsShow(const DigiState& s) {
        const auto today = toujituTexts(s);
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(form.todayPanel()->valueText(i).toStdString(), today[i]) << i;
        }
        const auto clock = clockTexts(s);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(form.rirekiPanel()->clockText(i).toStdString(), clock[i]) << i;
        }
        EXPECT_EQ(form.rirekiPanel()->list()->count(), static_cast<int>(s.hitsToday));
    }

    test::PrivateConfig config;  // before the window, whose load reads it
    Zentei zentei;
    HistoryStore store;
    FormDigi form{zentei, store};
};

}  // namespace zelbo
