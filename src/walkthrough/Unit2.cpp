/*
 * Builds the walkthrough's main window and passes control to three modal windows. The combination
 * travels through the shared AppState: the entry dialog writes it there, Button1Click reads it
 * back once the dialog has closed, and the explaining windows pick it up from the same place.
 * Their buttons stay disabled until a combination has been accepted.
 */
#include "walkthrough/Unit2.h"

#include "forms/Anchoring.h"
#include "forms/Fonts.h"

using forms::classicFont;
namespace colors = forms::colors;
namespace families = forms::families;

TWork::TWork(model::AppState &state, const Links &links, const QIcon &icon, forms::Picture photo)
    : m_state(state), m_links(links) {
    describe({.caption = QStringLiteral("Декодер"),
              .outerSize = {642, 454},
              .placement = Placement::Fixed,
              .position = {-2, -2},
              .color = colors::Silver,
              .icon = icon});

    QWidget *c = client();
    // The photograph stays centred in a picture area that grows and shrinks
    // with the window.
    Image1 = new forms::Image(c, 64, 33, 516, 357);
    Image1->setPicture(std::move(photo));
    Image1->setCentred(true);
    // Only decoration: screen readers pass over it, and anyone who asks
    // what it is finds out.
    Image1->setAccessibleName(
        QStringLiteral("Фотография: дисковод с диском, рука с дискетой, дорожки печатной платы"));
    Image1->setDecorative(true);
    forms::anchorToAllSides(Image1);
    Label1 = new forms::Label(c, 72, 192, QStringLiteral("   Кодовая комбинация не введена."),
                              classicFont(families::MsSansSerif, 16, forms::Bold), colors::Black);
    // The label lies over the picture, so a transparent background lets the photograph show around
    // the text. It has to be created after Image1 to be stacked above it.
    Label1->setTransparent(true);
    Button1 = new forms::Button(c, 328, 64, 217, 25, QStringLiteral("Ввод комбинации"));
    const QFont bold = classicFont(families::MsSansSerif, 11, forms::Bold);
    Button2 = new forms::Button(c, 328, 112, 217, 25, QStringLiteral("Определение полярности отсчета"));
    Button2->setFont(bold);
    Button2->setEnabled(false);
    Button3 = new forms::Button(c, 328, 152, 217, 25, QStringLiteral("Определение величины отсчета"));
    Button3->setFont(bold);
    Button3->setEnabled(false);
    BitBtn1 = new forms::Button(c, 96, 328, 209, 25, QStringLiteral("Выход"));
    // Each call continues the chain from the previous one, so the order of the calls matters.
    // While Button2 and Button3 are disabled, Tab goes from Button1 straight to BitBtn1.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, BitBtn1);

    connect(Button1, &QPushButton::clicked, this, &TWork::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TWork::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TWork::Button3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TWork::Button4Click);
}

void TWork::Button1Click() {
    m_links.Inp.showModal();
    // A rejected entry clears the flag but leaves codeCombination alone. Cancelling after that
    // returns here, and the caption and the enabled buttons still stand for the last accepted
    // combination.
    if (!m_state.codeValid)
        return;
    Button2->setEnabled(true);
    Button3->setEnabled(true);
    Label1->setCaption(QStringLiteral("Ваша текущая комбинация: ") +
                       QString::fromStdString(m_state.codeCombination));
    announce(Label1->text().simplified());
}

void TWork::Button2Click() {
    m_links.Polar.showModal();
}

void TWork::Button3Click() {
    m_links.Value2.showModal();
}

void TWork::Button4Click() {
    close();
}
