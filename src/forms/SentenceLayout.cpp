#include "forms/SentenceLayout.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace forms {

namespace {

// The run of spaces, at `from` or after it, that a control showing
// something in columns `ink` sits over; -1 where it sits over none.
qsizetype gapUnder(const QList<SentencePiece> &pieces, const QList<int> &advances, qsizetype from,
                   std::pair<int, int> ink) {
    for (qsizetype k = from; k < pieces.size(); ++k)
        if (pieces[k].text.startsWith(QLatin1Char(' ')) && pieces[k].x < ink.second &&
            ink.first < pieces[k].x + advances[k])
            return k;
    return -1;
}

} // namespace

InkColumns inkOf(const QWidget *control, int origin) {
    const int left = control->x() - origin;
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        const QString text = label->text();
        qsizetype first = 0;
        while (first < text.size() && text[first] == QLatin1Char(' '))
            ++first;
        const QString shown = text.mid(first).trimmed();
        if (shown.isEmpty())
            return {1, 0};
        const QFontMetrics fm(label->font());
        const int start = left + fm.horizontalAdvance(text.left(first));
        const QRect ink = fm.tightBoundingRect(shown);
        return {start + ink.left(), start + ink.right()};
    }
    return {left, left + control->width() - 1};
}

QList<SentencePiece> layOutSentence(const QString &text, const QFont &font, const QList<InkColumns> &inks,
                                    int clearPixels) {
    const QFontMetrics fm(font);
    // Words and runs of spaces, each at the place the text would put it:
    // the advance of the text before it, rounded as QFontMetrics rounds
    // it. A word's glyphs do not depend on the words around it, so that
    // advance is the sum of the pieces' exact advances (in Qt's fixed-point
    // 64ths, which a double sums without loss), and each piece is shaped
    // once rather than every text before it again.
    const QFontMetricsF exact(font);
    QList<SentencePiece> pieces;
    QList<int> advances;
    qreal before = 0;
    for (qsizetype i = 0; i < text.size();) {
        const bool space = text[i] == QLatin1Char(' ');
        qsizetype j = i;
        while (j < text.size() && (text[j] == QLatin1Char(' ')) == space)
            ++j;
        const QString piece = text.mid(i, j - i);
        const qreal advance = exact.horizontalAdvance(piece);
        pieces << SentencePiece{piece, qRound(before)};
        advances << qRound(advance);
        before += advance;
        i = j;
    }
    auto isSpace = [](const SentencePiece &p) {
        return p.text.startsWith(QLatin1Char(' '));
    };
    auto moveFrom = [&pieces](qsizetype from, int by) {
        for (qsizetype k = from; k < pieces.size(); ++k)
            pieces[k].x += by;
    };

    qsizetype settled = 0; // pieces before this one stay where they are
    for (const auto &[inkLeft, inkRight] : inks) {
        const qsizetype gap = gapUnder(pieces, advances, settled, {inkLeft, inkRight});
        if (gap < 0)
            continue;
        // The word before it ends clearPixels before the control: the
        // spaces since the previous control close up, a pixel each at
        // most, the last ones first.
        if (gap > settled && !isSpace(pieces[gap - 1])) {
            const SentencePiece &word = pieces[gap - 1];
            int over = word.x + fm.tightBoundingRect(word.text).right() - (inkLeft - clearPixels - 1);
            for (qsizetype k = gap - 1; over > 0 && k >= settled; --k) {
                // A leading run of spaces is the text's indent: kept.
                if (!isSpace(pieces[k]) || k == 0)
                    continue;
                const int by = std::min<int>(over, static_cast<int>(pieces[k].text.size()));
                moveFrom(k + 1, -by);
                over -= by;
            }
        }
        // The word after it starts clearPixels after the control.
        if (gap + 1 < pieces.size()) {
            const SentencePiece &word = pieces[gap + 1];
            const int shortBy =
                inkRight + clearPixels + 1 - (word.x + fm.tightBoundingRect(word.text).left());
            if (shortBy > 0)
                moveFrom(gap + 1, shortBy);
        }
        settled = gap + 1;
    }
    return pieces;
}

QString filledSentence(const QList<SentencePiece> &pieces, const QFont &font,
                       const QList<GapFiller> &fillers) {
    // Each filler's text goes into the run of spaces it sits over, as the
    // layout places the pieces.
    const QFontMetrics fm(font);
    QList<int> advances;
    for (const SentencePiece &piece : pieces)
        advances << fm.horizontalAdvance(piece.text);
    QList<QStringList> filled(pieces.size());
    qsizetype from = 0;
    for (const auto &[shown, ink] : fillers) {
        if (shown.isEmpty() || ink.first > ink.second)
            continue;
        if (const qsizetype gap = gapUnder(pieces, advances, from, ink); gap >= 0) {
            filled[gap] << shown;
            from = gap;
        }
    }
    QString result;
    for (qsizetype k = 0; k < pieces.size(); ++k)
        result += filled[k].isEmpty()
                      ? pieces[k].text
                      : QLatin1Char(' ') + filled[k].join(QLatin1Char(' ')) + QLatin1Char(' ');
    return result;
}

} // namespace forms
