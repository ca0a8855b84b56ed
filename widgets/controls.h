#pragma once

#include <QColor>
#include <QFrame>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPixmap;

// The kinds of control the windows are built from: picture boxes that hold
// other controls, images, labels, value boxes and lists. Every control gets
// its name as object name and accessible description; the windows' loads
// place them.
namespace zelbo {

// The font faces the windows ask for; the program maps them to installed
// Japanese faces.
inline constexpr const char* kFontPGothic = "ＭＳ Ｐゴシック";
inline constexpr const char* kFontGothic = "ＭＳ ゴシック";
inline constexpr const char* kFontPMincho = "ＭＳ Ｐ明朝";
inline constexpr const char* kFontMincho = "ＭＳ 明朝";

// Colours of the program.
inline const QColor kFormColour(0, 192, 192);
inline const QColor kPanelGrey(192, 192, 192);
inline const QColor kWhite(255, 255, 255);
inline const QColor kNoticeYellow(255, 255, 128);
inline const QColor kModeGreen(128, 255, 128);
inline const QColor kLuckyNoRed(255, 128, 128);
inline const QColor kGraphLabelColour(0, 255, 255);
inline const QColor kListFrameGrey(148, 148, 148);

// Gives a control its name, both as object name and as accessible
// description.
void nameControl(QWidget* control, const QString& name);

// Gives a control a face at the default size; the load sets the size.
void setFace(QWidget* control, const char* face);

// Fills a control's background with a colour.
void setBackground(QWidget* control, const QColor& colour);

// Gives a control a plain single border in `colour`, or in its text colour
// when none is given, drawn on whole device pixels along its outer edge above
// everything inside it, so that it shows at every scale (at 1.25 a line drawn
// in logical pixels can fall between device pixels, or under a child). The
// control's contents keep the place they have inside a one-pixel frame.
void setSingleBorder(QFrame* control, const QColor& colour = QColor());

// The device pixels a single border covers on a widget of `size` whose
// top-left lies at `origin` in device pixels, scaled by `scale`: its edges
// rounded as fills are, each side one scaled pixel wide (at least one).
struct BorderPixels {
    QRect outer;  // the whole box, in device pixels
    int widthX;   // the left and right sides' width
    int widthY;   // the top and bottom sides' width
};
BorderPixels borderPixels(QPointF origin, QSizeF size, qreal scaleX, qreal scaleY);

// A picture box: a panel with an optional border whose children are placed
// in pixels of its inner area (inside the border).
class PictureBox : public QFrame {
    Q_OBJECT
public:
    enum class Border { None, Single, Sunken };

    PictureBox(QWidget* parent, const QString& name, const QColor& colour,
               Border border = Border::Sunken);

    // The inner area the children belong to.
    QWidget* client() const { return m_client; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_client;
};

// An image control: shows a picture at its top-left corner, unscaled.
QLabel* makeImage(QWidget* parent, const QString& name);

// A label with a caption.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption,
                  const char* face = kFontPGothic);

// A read-only value box without border, aligned as given, on white. The
// caption label, when given, becomes its buddy so that it is read with the
// value.
QLineEdit* makeValueBox(QWidget* parent, const QString& name, QLabel* caption = nullptr,
                        Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter,
                        const char* face = kFontPGothic);

// A list box, white whatever its container's colour, with a grey single
// border.
QListWidget* makeList(QWidget* parent, const QString& name);

// Gives a list or edit field the system's white base, so that it does not
// take its container's colour and look disabled.
void setWhiteBase(QWidget* control);

// Whether a one-line caption shows whole inside its label, or in the first
// `room` pixels of it where another control lies over the rest.
bool captionFits(const QLabel* label, int room = -1);

// Draws a one-line caption a little closer together until it shows whole in
// its label, or in the first `room` pixels of it.
void fitCaption(QLabel* label, int room = -1);

// Draws every one-line caption under root that is wider than its label a
// little closer together, so that it shows whole; the labels keep their
// places and sizes. Called once the load has set the fonts.
void fitCaptions(QWidget* root);

// Gives a narrow combo box a slimmer drop-down button, so that its edit
// field has room for the texts of its list; the box keeps its size.
void slimDropButton(QComboBox* combo);

// Keeps the text of a combo box's edit field whole: a text wider than the
// field is drawn narrower (down to 60 %), never cut or scrolled.
void keepEditTextWhole(QComboBox* combo);

// The narrowest a text is drawn, in percent of its face's width.
inline constexpr int kNarrowestStretch = 60;

// The font that draws `text` within `room` pixels: `base` itself when the
// text fits, else `base` drawn narrower, down to 60 %. With `smallerToo` a
// text still too wide at 60 % is drawn smaller as well, until it fits.
QFont fittedFont(const QFont& base, const QString& text, int room, bool smallerToo);

// Keeps every text of a value box whole, as the edit fields do: a text
// wider than the box is drawn narrower, down to 60 %, then smaller; never
// cut. The box's own font stays the one its layout gives it.
void keepValueWhole(QLineEdit* box);

// Lets a combo box's drop-down list show every item whole: as wide as its
// longest item (never narrower than the box), nothing elided. Called again
// whenever the items change; the box itself keeps its size.
void fitPopupToItems(QComboBox* combo);

// Sets a value box's text only when it changes, so that an unchanged value
// is not repainted.
void setValueText(QLineEdit* box, const QString& text);

}  // namespace zelbo
