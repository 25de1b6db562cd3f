#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Panel.h"
#include "forms/Timer.h"

#include <array>
#include <utility>
#include <vector>

#include "model/AppState.h"

// The admission test window: six multiple-choice questions on one scrolling
// page. Each "Готово!" marks its question right or wrong and locks it; one
// second after the sixth answer the window closes by itself.
class TTest : public forms::Form {
    Q_OBJECT
public:
    TTest(model::AppState &state, const QIcon &icon);

    forms::Label *Label3;
    forms::Label *Label12;
    forms::Label *Label2;
    forms::Bevel *Bevel1;

    forms::Panel *Panel1;
    forms::Label *Label1;
    forms::Panel *Panel2;
    forms::RadioButton *RadioButton1;
    forms::RadioButton *RadioButton2;
    forms::Button *Button1;
    forms::Panel *Answer1;

    forms::Panel *Panel3;
    forms::Label *Label4;
    forms::Panel *Panel4;
    forms::RadioButton *RadioButton3;
    forms::RadioButton *RadioButton4;
    forms::Button *Button2;
    forms::Panel *Answer2;

    forms::Panel *Panel5;
    forms::Label *Label5;
    forms::Panel *Panel6;
    forms::RadioButton *RadioButton5;
    forms::RadioButton *RadioButton6;
    forms::Button *Button3;
    forms::RadioButton *RadioButton7;
    forms::Panel *Answer3;

    forms::Panel *Panel7;
    forms::Label *Label6;
    forms::Label *Label7;
    forms::Panel *Panel8;
    forms::RadioButton *RadioButton8;
    forms::RadioButton *RadioButton9;
    forms::Button *Button4;
    forms::Panel *Answer4;

    forms::Panel *Panel9;
    forms::Label *Label8;
    forms::Label *Label9;
    forms::Panel *Panel10;
    forms::RadioButton *RadioButton10;
    forms::RadioButton *RadioButton11;
    forms::Button *Button5;
    forms::Panel *Answer5;

    forms::Panel *Panel11;
    forms::Label *Label10;
    forms::Label *Label11;
    forms::Panel *Panel12;
    forms::RadioButton *RadioButton12;
    forms::RadioButton *RadioButton13;
    forms::Button *Button6;
    forms::RadioButton *RadioButton14;
    forms::Panel *Answer6;

    // The close timer: 1000 ms, started by the sixth answer.
    forms::Timer *Timer;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    // Bound to the window's activation: a fresh page for a new attempt.
    void Form();
    void TimerTimer();

protected:
    void onActivation() override { Form(); }

private:
    // What the constructor built of one question, as its "Готово!" and the
    // activation work on it.
    struct Question {
        forms::Panel *panel;
        forms::Button *done;
        forms::Panel *answer;
        // The question's options with their numbers, as scoreAnswer takes them.
        std::vector<std::pair<int, forms::RadioButton *>> options;
    };

    void answerQuestion(int question);
    // The first option of the next question after `question` (in page
    // order, from the top again) that is still to be answered.
    QWidget *nextUnanswered(int question) const;

    model::AppState &m_state;
    std::array<Question, 6> m_questions;
};
