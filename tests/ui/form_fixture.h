#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <cstdint>

#include "digi_menu.h"
#include "form_digi.h"
#include "sound.h"

namespace zelbo {

// A main window on premises and a store of its own, shown by the test and
// closed after it; menu items are clicked by their names.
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
        soundOff = 0;
    }
    void click(const char* item) {
        QAction* a = form.menu()->action(item);
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }

    Zentei zentei;
    HistoryStore store;
    FormDigi form{zentei, store};
};

}  // namespace zelbo
