#include "ui/zenteif.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "cli/parlour_store.h"
#include "engine/premise_table.h"
#include "ui/error_box.h"
#include "widgets/zenteis.h"

namespace zelbo {

namespace {

constexpr int kClientWidth = 419;
constexpr double kFontSize = 10;
constexpr double kOkFontSize = 14;

// Picture1 holds every control, 24 pixels in from the left and 14 from the
// top of the client area; below it the client keeps 16 pixels, and inside
// it 21 pixels stay free under the lowest control.
constexpr int kPictureLeft = 24;
constexpr int kPictureTop = 14;
constexpr int kPictureWidth = 369;
constexpr int kPictureMargin = 21;
constexpr int kClientMargin = 16;

// The rows stand 30 pixels apart from 18 down: a label 21 pixels high at
// 40, and its combo box lying over the label's end.
constexpr int kRowTop = 18;
constexpr int kRowStep = 30;
constexpr int kRowHeight = 21;
constexpr int kLabelLeft = 40;
constexpr int kLabelWidth = 153;
constexpr int kComboLeft = 191;
constexpr int kComboWidth = 65;

struct RowPlace {
    int labelWidth;
    int comboLeft;
    int comboWidth;
};

// Where a row's label and combo box stand: the numbers' place, but the
// parlour's rules, whose texts are longer and captions shorter.
RowPlace rowPlace(int row) {
    switch (row) {
        case kRowEigyo:
            return {97, 136, 120};
        case kRowTimeservice:
            return {145, 136, 121};
        case kRowHakokisei:
            return {145, 176, 81};
        default:
            return {kLabelWidth, kComboLeft, kComboWidth};
    }
}

int rowTop(int row) {
    return kRowTop + kRowStep * row;
}

// The right column: the program's icon at the top, 既定値 beside the
// business type's row, ＯＫ！ beside the box regulation's.
constexpr int kColumnLeft = 272;
constexpr int kColumnWidth = 73;

// The saved parlours, under a rule below the rows: the names' drop-down as
// one more row, and its three buttons under the drop-down, ending where
// ＯＫ！ ends.
constexpr int kRuleGap = 8;
constexpr int kBandGap = 10;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 4;
constexpr int kListWidth = kColumnLeft + kColumnWidth - kComboLeft;

QString qText(std::string_view t) {
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// The float a number text stores; nothing for one beyond the float range.
std::optional<float> storedNumber(const std::string& text) {
    if (!isNumber(text)) {
        return std::nullopt;
    }
    const double v = readNumber(text);
    if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

// Whether a list item and a text name the same value of the row.
bool sameValue(const PremiseRow& row, const std::string& item, const std::string& text) {
    switch (row.kind) {
        case PremiseKind::Choice: {
            const double v = row.fromText(text);
            return v != row.unknown && row.fromText(item) == v;
        }
        case PremiseKind::Giveup:
            if (item == kMuseigen || text == kMuseigen) {
                return false;  // the exact text only, matched before
            }
            [[fallthrough]];
        case PremiseKind::Number: {
            const auto a = storedNumber(item);
            const auto b = storedNumber(text);
            return a && b && *a == *b;
        }
    }
    return false;
}

}  // namespace

zenteif::zenteif(Zentei& zentei, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_zentei(&zentei),
      m_listPremises(zentei),
      m_parlourPath(cli::parlourFilePath()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(kPremisesCaption));
    // The boxes belong to the dialog while it is there; kept on the heap, so
    // that if the dialog goes while a box waits, the box goes with it.
    const QPointer<zenteif> owner(this);
    m_messageBox = [owner](const QString& title, const QString& text) {
        QPointer<QMessageBox> box =
            new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, owner.data());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        setJapaneseButtons(*box);
        box->exec();
    };
    m_questionBox = [owner](const QString& title, const QString& text) {
        QPointer<QMessageBox> box = new QMessageBox(
            QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner.data());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTextFormat(Qt::PlainText);
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        setJapaneseButtons(*box);
        return box->exec() == QMessageBox::Yes;
    };
    m_namePrompt = [owner](const QString& title, const QString& prompt,
                           const QString& suggested) -> std::optional<QString> {
        QPointer<QInputDialog> box = new QInputDialog(owner.data());
        box->setWindowTitle(title);
        box->setLabelText(prompt);
        box->setInputMode(QInputDialog::TextInput);
        box->setTextValue(suggested);
        box->setOkButtonText(QStringLiteral("OK"));
        box->setCancelButtonText(QString::fromUtf8("キャンセル"));
        // Plain buttons, as the program's other boxes have.
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            b->setIcon(QIcon());
        }
        const bool ok = box->exec() == QDialog::Accepted;
        if (box.isNull()) {
            return std::nullopt;
        }
        const QString name = box->textValue();
        delete box.data();
        return ok ? std::optional<QString>(name) : std::nullopt;
    };
    m_errorBox = [owner](const ErrorReport& report, int form) {
        Error_Hyouji(report, form, owner.data());
    };
    try {
        Form_Load();
    } catch (...) {
        m_errorBox(reportCurrentException(kPremisesCaption), 1);
    }
}

zenteif* zenteif::open(QPointer<zenteif>& instance, Zentei& zentei, QWidget* parent) {
    if (instance.isNull()) {
        instance = new zenteif(zentei, parent);
    }
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance.data();
}

void zenteif::Form_Load() {
    const QFont face(QString::fromUtf8(kFontPGothic));
    setFont(face);
    const auto& table = premiseTable();

    m_picture1 = new QFrame(this);
    m_picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    nameControl(m_picture1, "Picture1");

    // 1. The window: the client area grows with the rows, centred.
    const int bandTop = rowTop(kZenteiRows - 1) + kRowHeight + kRuleGap;
    const int lowest = bandTop + kBandGap + kRowStep + kButtonHeight;
    const int pictureHeight = lowest + kPictureMargin;
    sizeWindow(this, this, kClientWidth, kPictureTop + pictureHeight + kClientMargin);

    // 2. Picture1, the labels, Image1, the combo boxes, okbutton.
    Set_Layout(m_picture1, kPictureWidth, pictureHeight, kPictureLeft, kPictureTop);
    for (int i = 0; i < kZenteiRows; ++i) {
        auto* label = new QLabel(qText(table[static_cast<std::size_t>(i)].caption), m_picture1);
        setSingleBorder(label);
        label->setFont(face);
        nameControl(label, QString("labelzentei(%1)").arg(i));
        Set_LayoutFont(label, kFontSize, kLabelWidth, kRowHeight, kLabelLeft, rowTop(i));
        m_labels[static_cast<std::size_t>(i)] = label;
    }
    for (int i = 0; i < kZenteiRows; ++i) {
        QLabel* label = m_labels[static_cast<std::size_t>(i)];
        label->resize(rowPlace(i).labelWidth, label->height());
    }

    m_image1 = new QLabel(m_picture1);
    nameControl(m_image1, "Image1");
    m_image1->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    Set_Layout(m_image1, 32, 32, 312, 16);

    for (int row = 0; row < kZenteiRows; ++row) {
        const PremiseRow& premise = table[static_cast<std::size_t>(row)];
        auto* box = new QComboBox(m_picture1);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setFont(face);
        // The lists are offered as they are, never sorted nor completed.
        box->setCompleter(nullptr);
        slimDropButton(box);
        nameControl(box, qText(premise.comboName));
        const RowPlace place = rowPlace(row);
        Set_ComboLayout(box, kFontSize, place.comboWidth, place.comboLeft, rowTop(row));
        m_combos[static_cast<std::size_t>(row)] = box;
    }
    for (QComboBox* box : m_combos) {
        keepEditTextWhole(box);
    }

    m_okbutton = new QPushButton(QString::fromUtf8("ＯＫ！"), m_picture1);
    m_okbutton->setFont(face);
    nameControl(m_okbutton, "okbutton");
    Set_LayoutFont(m_okbutton, kOkFontSize, kColumnWidth, 33, kColumnLeft, 366);
    connect(m_okbutton, &QPushButton::clicked, this, &zenteif::okbutton_Click);

    m_defaults = new QPushButton(QString::fromUtf8("既定値"), m_picture1);
    m_defaults->setFont(face);
    nameControl(m_defaults, "defaultsButton");
    Set_LayoutFont(m_defaults, kFontSize, kColumnWidth, 27, kColumnLeft, rowTop(kRowEigyo));
    connect(m_defaults, &QPushButton::clicked, this, &zenteif::defaults_Click);

    placeParlourControls(bandTop);

    fitCaptions(m_picture1);
    // A combo box that lies over the end of its label leaves the caption
    // the room before it.
    for (int row = 0; row < kZenteiRows; ++row) {
        QLabel* label = m_labels[static_cast<std::size_t>(row)];
        const int over = m_combos[static_cast<std::size_t>(row)]->x() - label->x();
        if (over < label->width()) {
            fitCaption(label, over);
        }
    }
    fitCaption(m_parlourLabel, m_parlourList->x() - m_parlourLabel->x());

    // 3. The lists, combo box by combo box in row order, for the premises in
    // force (the spins' and exchange rates' lists follow the ball price).
    for (int row = 0; row < kZenteiRows; ++row) {
        QComboBox* box = m_combos[static_cast<std::size_t>(row)];
        for (const std::string& item : table[static_cast<std::size_t>(row)].list(m_listPremises)) {
            box->addItem(QString::fromStdString(item));
        }
        fitPopupToItems(box);
    }
    // A choice made in the dialog rebuilds the lists that follow it.
    for (int row = 0; row < kZenteiRows; ++row) {
        if (table[static_cast<std::size_t>(row)].kind == PremiseKind::Choice) {
            connect(m_combos[static_cast<std::size_t>(row)], &QComboBox::currentTextChanged, this,
                    [this, row] { choiceChanged(row); });
        }
    }

    // 4. The texts on opening: the premises in force.
    fillRows(premiseTexts(*m_zentei));
    refreshParlours();
}

void zenteif::placeParlourControls(int top) {
    const QFont face(QString::fromUtf8(kFontPGothic));
    auto* rule = new QFrame(m_picture1);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    nameControl(rule, "parlourRule");
    Set_Layout(rule, kColumnLeft + kColumnWidth - kLabelLeft, 2, kLabelLeft, top);

    const int listTop = top + kBandGap;
    m_parlourLabel = new QLabel(QString::fromUtf8("保存した店"), m_picture1);
    setSingleBorder(m_parlourLabel);
    m_parlourLabel->setFont(face);
    nameControl(m_parlourLabel, "parlourLabel");
    Set_LayoutFont(m_parlourLabel, kFontSize, kLabelWidth, kRowHeight, kLabelLeft, listTop);

    m_parlourList = new QComboBox(m_picture1);
    m_parlourList->setFont(face);
    nameControl(m_parlourList, "parlourList");
    Set_ComboLayout(m_parlourList, kFontSize, kListWidth, kComboLeft, listTop);
    m_parlourLabel->setBuddy(m_parlourList);

    // 読込, 保存… and 削除 under the drop-down, from its left end to its
    // right; the last takes what the others leave.
    struct Button {
        const char* caption;
        const char* name;
        void (zenteif::*slot)();
        QPushButton* zenteif::*member;
    };
    constexpr Button kButtons[] = {
        {"読込", "loadParlour", &zenteif::loadParlour_Click, &zenteif::m_load},
        {"保存…", "saveParlour", &zenteif::saveParlour_Click, &zenteif::m_save},
        {"削除", "deleteParlour", &zenteif::deleteParlour_Click, &zenteif::m_delete},
    };
    constexpr int kCount = static_cast<int>(std::size(kButtons));
    const int width = (kListWidth - (kCount - 1) * kButtonGap) / kCount;
    int left = kComboLeft;
    for (const Button& entry : kButtons) {
        auto* b = new QPushButton(QString::fromUtf8(entry.caption), m_picture1);
        b->setFont(face);
        nameControl(b, entry.name);
        const bool last = &entry == &kButtons[kCount - 1];
        const int w = last ? kComboLeft + kListWidth - left : width;
        Set_LayoutFont(b, kFontSize, w, kButtonHeight, left, listTop + kRowStep);
        left += w + kButtonGap;
        connect(b, &QPushButton::clicked, this, entry.slot);
        this->*entry.member = b;
    }
}

void zenteif::keyPressEvent(QKeyEvent* event) {
    // An open drop-down list takes its own Esc and Enter; these reach the
    // dialog: Esc closes it, Enter presses OK wherever the focus is.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == 0;
    if (event->key() == Qt::Key_Escape && plain) {
        close();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        m_okbutton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

std::array<std::string, kZenteiRows> zenteif::texts() const {
    std::array<std::string, kZenteiRows> t;
    for (int row = 0; row < kZenteiRows; ++row) {
        t[static_cast<std::size_t>(row)] =
            m_combos[static_cast<std::size_t>(row)]->currentText().toStdString();
    }
    return t;
}

QStringList zenteif::items(int row) const {
    QStringList list;
    const QComboBox* box = combo(row);
    for (int i = 0; i < box->count(); ++i) {
        list << box->itemText(i);
    }
    return list;
}

// ---- The rows and their lists ----------------------------------------------

void zenteif::showRowText(int row, const std::string& text) {
    QComboBox* box = m_combos[static_cast<std::size_t>(row)];
    const PremiseRow& premise = premiseTable()[static_cast<std::size_t>(row)];
    const QString shown = QString::fromStdString(text);
    int at = box->findText(shown);
    if (at < 0 && text != premise.opening) {
        for (int i = 0; i < box->count() && at < 0; ++i) {
            if (sameValue(premise, box->itemText(i).toStdString(), text)) {
                at = i;
            }
        }
    }
    if (at >= 0) {
        box->setCurrentIndex(at);
    } else {
        box->setCurrentIndex(-1);
        box->setEditText(shown);
    }
}

void zenteif::fillRows(const std::array<std::string, kZenteiRows>& texts,
                       const std::array<bool, kZenteiRows>& keep) {
    const auto& table = premiseTable();
    const bool was = m_filling;
    m_filling = true;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PremiseRow& row = table[i];
        if (row.kind == PremiseKind::Choice && !keep[i]) {
            const double v = row.fromText(texts[i]);
            if (v != row.unknown) {
                row.set(m_listPremises, v);
            }
        }
    }
    refreshLists();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!keep[i]) {
            showRowText(static_cast<int>(i), texts[i]);
        }
    }
    m_filling = was;
}

void zenteif::choiceChanged(int row) {
    if (m_filling) {
        return;
    }
    const PremiseRow& premise = premiseTable()[static_cast<std::size_t>(row)];
    const double v =
        premise.fromText(m_combos[static_cast<std::size_t>(row)]->currentText().toStdString());
    // A text that names no choice (yet) leaves the lists as they are.
    if (v == premise.unknown || v == premise.get(m_listPremises)) {
        return;
    }
    premise.set(m_listPremises, v);
    m_filling = true;
    refreshLists();
    m_filling = false;
}

void zenteif::refreshLists() {
    const auto& table = premiseTable();
    for (std::size_t r = 0; r < table.size(); ++r) {
        QComboBox* box = m_combos[r];
        const std::vector<std::string> wanted = table[r].list(m_listPremises);
        bool same = static_cast<int>(wanted.size()) == box->count();
        for (int i = 0; same && i < box->count(); ++i) {
            same = box->itemText(i).toStdString() == wanted[static_cast<std::size_t>(i)];
        }
        if (same) {
            continue;
        }
        // A text taken from the old list becomes the item at its place in
        // the new one; a typed text stays as it is.
        const QString text = box->currentText();
        const int at = box->findText(text);
        const int cursor = box->lineEdit() != nullptr ? box->lineEdit()->cursorPosition() : 0;
        box->clear();
        for (const std::string& item : wanted) {
            box->addItem(QString::fromStdString(item));
        }
        fitPopupToItems(box);
        if (at >= 0 && at < box->count()) {
            box->setCurrentIndex(at);
        } else {
            box->setCurrentIndex(-1);
            box->setEditText(text);
            box->lineEdit()->setCursorPosition(cursor);
        }
    }
}

void zenteif::defaults_Click() {
    std::array<std::string, kZenteiRows> t;
    const auto& opening = zenteiOpeningTexts();
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = std::string(opening[i]);
    }
    fillRows(t);
}

// ---- OK --------------------------------------------------------------------

std::optional<Zentei> zenteif::checkRows() {
    // A box waits for the user; the dialog may be gone when it returns, so
    // the boxes are called through copies that outlive it.
    const QPointer<zenteif> self(this);
    const MessageBoxFn messageBox = m_messageBox;
    const ErrorBoxFn errorBox = m_errorBox;
    const ZenteiCheckResult result = Zentei_Check(texts());
    if (result.error.number != 0) {
        // A number beyond a float ends the command; nothing is changed.
        ErrorReport report = result.error;
        report.source = kPremisesCaption;
        errorBox(report, 1);
        return std::nullopt;
    }
    // The give-up's "無制限" comes back as its number, a rule typed in
    // another spelling as the list's text.
    for (int row = kRowGiveup; row < kZenteiRows; ++row) {
        const QString text = QString::fromStdString(result.texts[static_cast<std::size_t>(row)]);
        QComboBox* box = m_combos[static_cast<std::size_t>(row)];
        if (box->currentText() != text) {
            box->setEditText(text);
        }
    }
    bool failed = false;
    for (const std::string& message : result.messages) {
        messageBox(QString::fromUtf8(kInputErrorTitle), QString::fromStdString(message));
        if (self.isNull()) {
            return std::nullopt;
        }
        m_failed = failed = true;
    }
    if (failed) {
        return std::nullopt;
    }
    return result.zentei;
}

void zenteif::okbutton_Click() {
    const QPointer<zenteif> self(this);
    const ErrorBoxFn errorBox = m_errorBox;
    try {
        m_failed = false;
        const std::optional<Zentei> checked = checkRows();
        if (checked && !self.isNull()) {
            *m_zentei = *checked;
            emit premisesReplaced();
            close();
        }
    } catch (...) {
        errorBox(reportCurrentException(kPremisesCaption), 1);
    }
}

}  // namespace zelbo
