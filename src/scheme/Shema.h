#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Panel.h"
#include "forms/Timer.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <initializer_list>

// The run variables of the scheme window. They outlive every showing of the
// window (the window itself lives as long as the program): closing the
// window keeps them, and only resetScheme() gives them their working values.
// Positions are pixels relative to the diagram panel.
struct SchemeRunState {
    // Block texts not yet added to the memo since the last reset, in the
    // order converter, register, expander, selection logic, ФЭС, amplifier.
    std::array<bool, 6> infoPending{};
    // The four motions of the run; at most one is set at a time.
    bool receiving = false;
    bool expanding = false;
    bool forming = false;
    bool outputting = false;
    std::int32_t bitX = 0;
    std::int32_t bitY = 0;
    std::int32_t bRowY = 0;
    std::int32_t directionY = 0;
    std::int32_t signalY = 0;
    std::int32_t signalX = 0;
    // The code symbol now moving in the receive motion; the sub-phase of the
    // expand motion.
    std::int32_t bitIndex = 0;
    std::int32_t outputX = 0;
    // The stage, 1 to 5, that the next press of the run button performs.
    std::int32_t nextStage = 0;
    // Subtracted from every left and top position the run computes.
    std::int32_t shiftX = 0;
    std::int32_t shiftY = 0;

    friend bool operator==(const SchemeRunState &, const SchemeRunState &) = default;
};

// The structural scheme of the decoder: a diagram whose blocks are buttons
// that explain themselves, and a guided run that carries a code combination
// through the blocks in five presses of one button.
class TShem : public forms::Form {
    Q_OBJECT
public:
    TShem(const QIcon &icon, forms::Picture picture);

    forms::Label *Label1;
    forms::Panel *Panel1;
    forms::Image *Image1;
    forms::Label *a1;
    forms::Label *a2;
    forms::Label *a3;
    forms::Label *a4;
    forms::Label *a5;
    forms::Label *a6;
    forms::Label *a7;
    forms::Label *a8;
    forms::Label *b1;
    forms::Label *b2;
    forms::Label *b3;
    forms::Label *b4;
    forms::Label *b5;
    forms::Label *b6;
    forms::Label *b7;
    forms::Label *b8;
    forms::Label *b9;
    forms::Label *b10;
    forms::Label *b11;
    forms::Label *b12;
    forms::Label *Direction;
    forms::Label *Sygnal;
    forms::Label *Output;
    forms::Button *BitBtn2;
    forms::Button *BitBtn3;
    forms::Button *BitBtn4;
    forms::Button *BitBtn5;
    forms::Button *BitBtn6;
    forms::Button *BitBtn7;
    forms::Button *BitBtn8;
    forms::Panel *Panel2;
    forms::Label *Label2;
    forms::RadioButton *Positive;
    forms::RadioButton *Negative;
    forms::Button *Button1;
    forms::Panel *Panel3;
    forms::Button *Button2;
    forms::Button *Button3;
    forms::Button *Button4;
    forms::Memo *mmOutput;
    forms::Timer *Timer1;

    // The scheme reset: mode choice, an empty memo, all block texts
    // available again and the run back before its first stage.
    void resetScheme();

    // Bound to both the window's creation and its activation.
    void Form();
    void BitBtn7Click();
    void BitBtn6Click();
    void BitBtn5Click();
    void BitBtn4Click();
    void BitBtn2Click();
    void BitBtn8Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    // The guided run: the run button's stages and the timer's motions.
    void Button1Click();
    void Timer1Timer();

    const SchemeRunState &runState() const { return m_run; }

    // The code-symbol labels a1 to a8, by number 1 to 8.
    forms::Label *codeSymbol(int number) const {
        return m_codeSymbols.at(static_cast<std::size_t>(number - 1));
    }
    // The expander outputs b1 to b12, by number 1 to 12.
    forms::Label *expanderOutput(int number) const {
        return m_expanderOutputs.at(static_cast<std::size_t>(number - 1));
    }

protected:
    void onCreation() override { Form(); }
    void onActivation() override { Form(); }

private:
    // Adds one block's text to the memo unless it is there since the reset.
    void addBlockText(std::size_t block, std::initializer_list<QStringView> lines);
    void writeCommentary(std::initializer_list<QStringView> lines);
    void commentOnStage(int stage);
    void receiveStep();
    void expandStep();
    void formStep();
    void outputStep();

    SchemeRunState m_run;
    std::array<forms::Label *, 8> m_codeSymbols{};
    std::array<forms::Label *, 12> m_expanderOutputs{};
};
