#include "widgets/controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace zelbo {

namespace {

// The style of the program with a drop-down button of a fixed slim width.
class SlimDropStyle : public QProxyStyle {
public:
    static constexpr int kButtonWidth = 13;

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* opt, SubControl sc,
                         const QWidget* widget) const override {
        QRect r = QProxyStyle::subControlRect(cc, opt, sc, widget);
        if (cc != CC_ComboBox || (sc != SC_ComboBoxArrow && sc != SC_ComboBoxEditField)) {
            return r;
        }
        const QRect button = QProxyStyle::subControlRect(cc, opt, SC_ComboBoxArrow, widget);
        const int gain = std::max(0, button.width() - kButtonWidth);
        if (sc == SC_ComboBoxArrow) {
            r.setLeft(r.left() + gain);
        } else {
            r.setRight(r.right() + gain);
        }
        return r;
    }
};

}  // namespace

void nameControl(QWidget* control, const QString& name) {
    control->setObjectName(name);
    control->setAccessibleDescription(name);
}

void setFace(QWidget* control, const char* face) {
    QFont font = control->font();
    font.setFamily(QString::fromUtf8(face));
    control->setFont(font);
}

void setBackground(QWidget* control, const QColor& colour) {
    QPalette pal = control->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    control->setPalette(pal);
    control->setAutoFillBackground(true);
}

namespace {

// Draws its parent's single border above the parent's children, on whole
// device pixels.
class PixelBorder : public QWidget {
public:
    PixelBorder(QFrame* owner, const QColor& colour)
        : QWidget(owner), m_owner(owner), m_colour(colour) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(owner->rect());
        owner->installEventFilter(this);
        raise();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_owner) {
            if (event->type() == QEvent::Resize) {
                setGeometry(m_owner->rect());
            } else if (event->type() == QEvent::ChildAdded) {
                // Whatever is put into the control lies under its border.
                raise();
            }
        }
        return QWidget::eventFilter(watched, event);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QTransform toDevice = p.deviceTransform();
        const BorderPixels px = borderPixels(toDevice.map(QPointF(0, 0)), QSizeF(size()),
                                             toDevice.m11(), toDevice.m22());
        // From here on in device pixels.
        p.setWorldTransform(toDevice.inverted());
        const QColor colour =
            m_colour.isValid() ? m_colour : m_owner->palette().color(QPalette::WindowText);
        const QRect& o = px.outer;
        p.fillRect(QRect(o.left(), o.top(), o.width(), px.widthY), colour);
        p.fillRect(QRect(o.left(), o.bottom() + 1 - px.widthY, o.width(), px.widthY), colour);
        p.fillRect(QRect(o.left(), o.top(), px.widthX, o.height()), colour);
        p.fillRect(QRect(o.right() + 1 - px.widthX, o.top(), px.widthX, o.height()), colour);
    }

private:
    QFrame* m_owner;
    QColor m_colour;  // invalid: the owner's text colour
};

}  // namespace

BorderPixels borderPixels(QPointF origin, QSizeF size, qreal scaleX, qreal scaleY) {
    const int left = qRound(origin.x());
    const int top = qRound(origin.y());
    const int right = qRound(origin.x() + size.width() * scaleX);
    const int bottom = qRound(origin.y() + size.height() * scaleY);
    return {QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), std::max(1, qRound(scaleX)),
            std::max(1, qRound(scaleY))};
}

void setSingleBorder(QFrame* control, const QColor& colour) {
    control->setFrameStyle(QFrame::NoFrame);
    control->setContentsMargins(1, 1, 1, 1);
    new PixelBorder(control, colour);
}

PictureBox::PictureBox(QWidget* parent, const QString& name, const QColor& colour, Border border)
    : QFrame(parent), m_client(new QWidget(this)) {
    nameControl(this, name);
    setBackground(this, colour);
    switch (border) {
        case Border::None:
            setFrameStyle(QFrame::NoFrame);
            break;
        case Border::Single:
            setSingleBorder(this);
            break;
        case Border::Sunken:
            setFrameStyle(QFrame::Panel | QFrame::Sunken);
            setLineWidth(2);
            break;
    }
    m_client->setGeometry(contentsRect());
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    m_client->setGeometry(contentsRect());
}

QLabel* makeImage(QWidget* parent, const QString& name) {
    auto* image = new QLabel(parent);
    nameControl(image, name);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    return image;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const char* face) {
    auto* label = new QLabel(caption, parent);
    nameControl(label, name);
    setFace(label, face);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Text starts right inside a border, as in the narrow panels it must.
    label->setIndent(0);
    return label;
}

QLineEdit* makeValueBox(QWidget* parent, const QString& name, QLabel* caption, Qt::Alignment align,
                        const char* face) {
    auto* box = new QLineEdit(parent);
    nameControl(box, name);
    setFace(box, face);
    box->setReadOnly(true);
    box->setFrame(false);
    box->setAlignment(align);
    box->setTextMargins(0, 0, 0, 0);
    box->setContentsMargins(0, 0, 0, 0);
    box->setFocusPolicy(Qt::ClickFocus);
    // The box shows its container's white through it, so that a caption it
    // overlaps is not cut.
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    box->setPalette(pal);
    box->setAutoFillBackground(false);
    if (caption != nullptr) {
        caption->setBuddy(box);
    }
    keepValueWhole(box);
    return box;
}

QListWidget* makeList(QWidget* parent, const QString& name) {
    auto* list = new QListWidget(parent);
    nameControl(list, name);
    setFace(list, kFontPGothic);
    list->setUniformItemSizes(true);
    setWhiteBase(list);
    setSingleBorder(list, kListFrameGrey);
    return list;
}

void setWhiteBase(QWidget* control) {
    QPalette pal = control->palette();
    pal.setColor(QPalette::Base, kWhite);
    control->setPalette(pal);
}

bool captionFits(const QLabel* label, int room) {
    const QFontMetricsF fm(label->font());
    const QRect inner = label->contentsRect();
    qreal width = inner.width() - 2 * std::max(label->margin(), 0);
    if (room >= 0) {
        width = std::min<qreal>(width, room - inner.left() - std::max(label->margin(), 0));
    }
    return fm.horizontalAdvance(label->text()) <= width;
}

void fitCaption(QLabel* label, int room) {
    // The tightest spacing still reads as one word: a quarter of a pixel at
    // a time, down to two pixels between characters.
    constexpr qreal kStep = 0.25;
    constexpr qreal kTightest = -2.0;
    if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText) {
        return;
    }
    QFont font = label->font();
    qreal spacing = font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0;
    while (!captionFits(label, room) && spacing > kTightest) {
        spacing -= kStep;
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        label->setFont(font);
    }
}

void fitCaptions(QWidget* root) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        fitCaption(label);
    }
}

void slimDropButton(QComboBox* combo) {
    auto* style = new SlimDropStyle;
    style->setParent(combo);
    combo->setStyle(style);
}

namespace {

// The room a line edit gives its text: QLineEdit keeps two pixels free on
// either side of it.
int editTextRoom(const QLineEdit* edit) {
    return edit->contentsRect().marginsRemoved(edit->textMargins()).width() - 4;
}

// Follows a value box's text and size and gives it the font that keeps its
// text whole; the font the layout sets is kept as the one to narrow from.
class ValueFitter : public QObject {
public:
    explicit ValueFitter(QLineEdit* box) : QObject(box), m_box(box), m_base(box->font()) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &ValueFitter::fit);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_box) {
            if (event->type() == QEvent::FontChange && !m_fitting) {
                m_base = m_box->font();
                m_base.setStretch(QFont::Unstretched);
                fit();
            } else if (event->type() == QEvent::Resize) {
                fit();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        const QFont font = fittedFont(m_base, m_box->text(), editTextRoom(m_box), true);
        if (font != m_box->font()) {
            m_fitting = true;
            m_box->setFont(font);
            m_fitting = false;
        }
    }

    QLineEdit* m_box;
    QFont m_base;
    bool m_fitting = false;
};

}  // namespace

QFont fittedFont(const QFont& base, const QString& text, int room, bool smallerToo) {
    const auto width = [&text](const QFont& f) { return QFontMetrics(f).horizontalAdvance(text); };
    const int wide = width(base);
    if (wide <= room || room <= 0) {
        return base;
    }
    QFont font = base;
    int stretch = std::max(kNarrowestStretch, room * QFont::Unstretched / wide);
    font.setStretch(stretch);
    // The face may round the stretch: narrow on until it fits.
    while (stretch > kNarrowestStretch && width(font) > room) {
        font.setStretch(--stretch);
    }
    if (!smallerToo || width(font) <= room) {
        return font;
    }
    // Smaller in quarter points from where the width says it fits.
    constexpr qreal kStep = 0.25;
    constexpr qreal kSmallest = 1.0;
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 1.0;
    qreal points = std::max(kSmallest, std::floor(size * room / width(font) / kStep) * kStep);
    font.setPointSizeF(points);
    while (points > kSmallest && width(font) > room) {
        points = std::max(kSmallest, points - kStep);
        font.setPointSizeF(points);
    }
    return font;
}

void keepEditTextWhole(QComboBox* combo) {
    QLineEdit* edit = combo->lineEdit();
    if (edit == nullptr) {
        return;
    }
    const auto fit = [combo, edit] {
        const QFont font = fittedFont(combo->font(), edit->text(), editTextRoom(edit), false);
        if (font == combo->font()) {
            // The field draws in the box's own font again.
            if (edit->testAttribute(Qt::WA_SetFont)) {
                edit->setFont(QFont());
            }
            return;
        }
        edit->setFont(font);
    };
    QObject::connect(edit, &QLineEdit::textChanged, combo, fit);
    fit();
}

void keepValueWhole(QLineEdit* box) {
    new ValueFitter(box);
}

void fitPopupToItems(QComboBox* combo) {
    QAbstractItemView* view = combo->view();
    view->setTextElideMode(Qt::ElideNone);
    const QFontMetrics fm(view->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    }
    // The widest item with its margins, and the list's frame on both sides.
    int width = std::max(view->sizeHintForColumn(0), widest + 8) + 2 * view->frameWidth() + 2;
    if (combo->count() > combo->maxVisibleItems()) {
        width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    }
    view->setMinimumWidth(std::max(width, combo->width()));
}

void setValueText(QLineEdit* box, const QString& text) {
    if (box->text() != text) {
        box->setText(text);
        box->setCursorPosition(0);
    }
}

}  // namespace zelbo
