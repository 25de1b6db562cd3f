#pragma once

#include <QList>
#include <QString>

#include <utility>

class QFont;
class QWidget;

namespace forms {

// The layout of a sentence with runs of spaces left for other controls to
// sit in (Label::keepClearOf()): where its words are drawn so that they
// stay clear of what those controls show, and how it reads with what they
// show in its gaps. The layout and the reading depend only on what they
// are given.

// A word or a run of spaces, and where it is drawn from the sentence's
// left edge.
struct SentencePiece {
    QString text;
    int x;
};

// The columns, first and last, that a control shows something in.
using InkColumns = std::pair<int, int>;

// The columns a control shows something in, from `origin` (its parent's
// coordinates): a label's text, any other control whole. Empty (first >
// second) for a label that shows no text.
InkColumns inkOf(const QWidget *control, int origin);

// The words and runs of spaces of `text` in `font`, in order, each where
// the text would put it, but kept `clearPixels` away from what the
// controls in its gaps show (`inks`, from the sentence's left edge, left
// to right): the words before a control close up their spaces (by at most
// a pixel each), the words after it move along.
QList<SentencePiece> layOutSentence(const QString &text, const QFont &font, const QList<InkColumns> &inks,
                                    int clearPixels);

// What a control in a gap shows, as text, and the columns it shows it in.
struct GapFiller {
    QString shown;
    InkColumns ink;
};

// The sentence laid out as `pieces` in `font` as it reads: each filler's
// text (left to right) in the run of spaces it sits over.
QString filledSentence(const QList<SentencePiece> &pieces, const QFont &font,
                       const QList<GapFiller> &fillers);

} // namespace forms
