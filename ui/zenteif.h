#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/error_report.h"
#include "engine/zentei.h"
#include "engine/zentei_check.h"

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace zelbo {

// The dialog's caption; failures name it as their source, so that the user
// knows which window the problem is in.
inline constexpr const char* kPremisesCaption = "前提入力";
// The title of the boxes that report the failed checks.
inline constexpr const char* kInputErrorTitle = "入力エラー";
// The title of the boxes about the saved parlours.
inline constexpr const char* kParlourTitle = "保存した店";

// The premises dialog "前提入力": one labelled combo box per premise of the
// premises table, in table order, and "ＯＫ！". It opens with the premises
// in force and never blocks the main window. OK checks the texts, shows one
// box per failed check, and replaces the premises only when every check
// passes; the close box leaves them as they are. 既定値 fills in the
// defaults; below the rows the parlours saved by name are read, saved and
// removed.
class zenteif : public QWidget {
    Q_OBJECT

public:
    // Shows a box with a title and a text and waits for the user.
    using MessageBoxFn = std::function<void(const QString& title, const QString& text)>;
    // Asks a question with はい and いいえ (the default); true for はい.
    using QuestionFn = std::function<bool(const QString& title, const QString& text)>;
    // Asks for a name, offering `suggested`; nothing when the user cancels.
    using NamePromptFn = std::function<std::optional<QString>(
        const QString& title, const QString& prompt, const QString& suggested)>;
    // Shows the common error box for a report in a message form.
    using ErrorBoxFn = std::function<void(const ErrorReport& report, int form)>;

    // Builds the dialog over the premises it replaces; its load runs here.
    // The saved parlours are those of parlourFilePath() at this moment.
    explicit zenteif(Zentei& zentei, QWidget* parent = nullptr);

    // Opens the one dialog: builds and shows it when it is closed, brings it
    // to the front when it is open. `instance` follows the open dialog.
    static zenteif* open(QPointer<zenteif>& instance, Zentei& zentei, QWidget* parent);

    void setMessageBox(MessageBoxFn fn) { m_messageBox = std::move(fn); }
    void setQuestionBox(QuestionFn fn) { m_questionBox = std::move(fn); }
    void setNamePrompt(NamePromptFn fn) { m_namePrompt = std::move(fn); }
    void setErrorBox(ErrorBoxFn fn) { m_errorBox = std::move(fn); }

    QComboBox* combo(int row) const { return m_combos[static_cast<std::size_t>(row)]; }
    QLabel* label(int row) const { return m_labels[static_cast<std::size_t>(row)]; }
    QPushButton* okbutton() const { return m_okbutton; }
    QPushButton* defaultsButton() const { return m_defaults; }
    // The drop-down of the saved parlours' names and its buttons.
    QComboBox* parlourList() const { return m_parlourList; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* deleteButton() const { return m_delete; }
    // The texts of the combo boxes, in row order.
    std::array<std::string, kZenteiRows> texts() const;
    // The list a row's combo box offers now, in list order.
    QStringList items(int row) const;
    // Set when a check of the last OK command failed.
    bool failed() const { return m_failed; }

signals:
    // OK has replaced the premises.
    void premisesReplaced();

public slots:
    // The OK command.
    void okbutton_Click();
    // Fills every row with its text on opening, the default.
    void defaults_Click();
    // Fills the rows with the chosen parlour's premises.
    void loadParlour_Click();
    // Checks the rows and saves them under a name asked for.
    void saveParlour_Click();
    // Removes the chosen parlour, once the user has agreed.
    void deleteParlour_Click();

protected:
    // Esc closes the dialog as its close box does, the premises unchanged.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void placeParlourControls(int top);
    // Checks the rows as OK does: the texts put back, a box for each failed
    // check. Gives the premises when every check passes.
    std::optional<Zentei> checkRows();
    // Shows `texts` in the rows, the lists first following the choices they
    // make; rows marked in `keep` keep what they show.
    void fillRows(const std::array<std::string, kZenteiRows>& texts,
                  const std::array<bool, kZenteiRows>& keep = {});
    // Shows one row's text: the list's own item where the text names the
    // same value as one, else the text as it is.
    void showRowText(int row, const std::string& text);
    // A choice has changed: the lists that follow it are built again.
    void choiceChanged(int row);
    // Builds again every list that differs under the premises the lists
    // follow.
    void refreshLists();
    // Fills the drop-down with the names saved in the file, choosing `name`
    // when it is among them.
    void refreshParlours(const QString& name = QString());

    Zentei* m_zentei;
    // The premises the lists are built for: those in force when the dialog
    // opened, with the choices made in it since.
    Zentei m_listPremises;
    std::string m_parlourPath;
    bool m_failed = false;
    bool m_filling = false;
    QFrame* m_picture1 = nullptr;
    QLabel* m_image1 = nullptr;
    std::array<QLabel*, kZenteiRows> m_labels{};
    std::array<QComboBox*, kZenteiRows> m_combos{};
    QPushButton* m_okbutton = nullptr;
    QPushButton* m_defaults = nullptr;
    QLabel* m_parlourLabel = nullptr;
    QComboBox* m_parlourList = nullptr;
    QPushButton* m_load = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    MessageBoxFn m_messageBox;
    QuestionFn m_questionBox;
    NamePromptFn m_namePrompt;
    ErrorBoxFn m_errorBox;
};

}  // namespace zelbo
