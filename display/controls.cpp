#include "controls.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QResizeEvent>

namespace zelbo {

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

PictureBox::PictureBox(QWidget* parent, const QString& name, const QColor& colour, Border border)
    : QFrame(parent), m_client(new QWidget(this)) {
    nameControl(this, name);
    setBackground(this, colour);
    switch (border) {
        case Border::None:
            setFrameStyle(QFrame::NoFrame);
            break;
        case Border::Single:
            setFrameStyle(QFrame::Box | QFrame::Plain);
            setLineWidth(1);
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
    return box;
}

QListWidget* makeList(QWidget* parent, const QString& name) {
    auto* list = new QListWidget(parent);
    nameControl(list, name);
    setFace(list, kFontPGothic);
    list->setUniformItemSizes(true);
    return list;
}

void setValueText(QLineEdit* box, const QString& text) {
    if (box->text() != text) {
        box->setText(text);
        box->setCursorPosition(0);
    }
}

}  // namespace zelbo
