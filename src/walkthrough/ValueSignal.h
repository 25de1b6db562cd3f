#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Panel.h"
#include "model/SampleDerivation.h"

#include "model/AppState.h"

// The sample value window: an introduction and four stages that derive the
// size of the sample from the current combination, with a small bar chart
// that grows with the stages.
class TValue2 : public forms::Form {
    Q_OBJECT
public:
    // `table` is the quantization table window, opened from stage 2.
    TValue2(model::AppState &state, forms::Form &table, const QIcon &icon, forms::Picture chartAxes);

    // Stage panels, stacked on top of each other; one is visible at a time.
    forms::Panel *Panel3;
    forms::Panel *Panel4;
    forms::Panel *Panel5;
    forms::Panel *Panel6;
    forms::Panel *Panel1;
    forms::Button *BitBtn5;
    // The chart: Panel7 clips Panel2, which carries the chart's elements.
    forms::Panel *Panel7;

    // Introduction.
    forms::Label *Label1, *Label2, *Label49;
    forms::Button *BitBtn1;
    // Stage 1.
    forms::Label *Label6, *Label4, *Label5, *Label7, *Label8, *Label9, *Label10, *Label11, *Label12, *Label13,
        *Label14, *Label15, *Label16, *Label17, *Label30;
    forms::Button *BitBtn2;
    // Stage 2.
    forms::Label *Label18, *Label19, *Label20, *Label21, *Label22, *Label23, *Label24, *Label25, *Label26,
        *Label27, *Label28, *Label29, *Label31;
    forms::Button *BitBtn3;
    forms::Button *Button5;
    // Stage 3.
    forms::Label *Label32, *Label33, *Label34, *Label35, *Label36, *Label37, *Label38, *Label39, *Label40,
        *Label41, *Label42, *Label43, *Label44, *Label45, *Label46, *Label47, *Label48, *Label52;
    forms::Button *BitBtn4;
    // Stage 4.
    forms::Label *Label50, *Label63, *Label51, *Label55, *Label56, *Label57;
    // The chart's elements, on Panel2.
    forms::Panel *Panel2;
    forms::Image *Image3;
    forms::Shape *Shape2;
    forms::Label *Label3;
    forms::Label *Label53;
    forms::Shape *Shape1;
    forms::Shape *Shape3;
    forms::Label *Label54;

    // Bound to the window's creation: clears the chart's bars.
    void FormCreate();
    // Bound to the window's activation: back to the introduction with the
    // combination current at that moment.
    void Form();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void Button5Click();

    // The chart's three operations.
    void resetChart();
    void showBase();
    void showSum();

    const model::SampleDerivation &derivation() const { return m_derivation; }

    // What the chart shows: nothing yet (the introduction), the base
    // reference signal and its segment (stages 1 to 3), or the base, the sum
    // of the additional signals and the sample (stage 4). Screen readers
    // read it as the chart's description.
    enum class Chart { Empty, Base, Sum };

protected:
    void onCreation() override { FormCreate(); }
    void onActivation() override { Form(); }

private:
    void clearBars();
    // Shows the next stage and gives the keyboard focus to what continues
    // the walk there.
    void turnTo(forms::Panel *from, forms::Panel *to, QWidget *focus);
    void buildIntroduction();
    void buildStage1();
    void buildStage2();
    void buildStage3();
    void buildStage4();
    void buildChart(forms::Picture axes);
    void describeChart(Chart shown);

    model::AppState &m_state;
    forms::Form &m_table;
    model::SampleDerivation m_derivation{};
};
