#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

namespace zelbo::test {

// Answers the next modal message box once it is up: `look` sees it, then
// the button is clicked. Returns the box's texts through `look`.
inline void answerNextBox(QMessageBox::StandardButton button,
                          std::function<void(QMessageBox*)> look = {}) {
    QTimer::singleShot(0, [button, look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        if (look) {
            look(box);
        }
        if (QAbstractButton* b = box->button(button)) {
            b->click();
        } else {
            box->reject();
        }
    });
}

}  // namespace zelbo::test
