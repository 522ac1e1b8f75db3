/*
 * Builds the main window on a VirtualClock, joined through an InProcessLine to a ScriptedPanel
 * whose answer to each written frame a test sets. SetUp installs the hooks first: a system port
 * list holding only COM1, and a message box that records each question and answers with answerYes.
 * Only then does it build and wire the form. TearDown destroys the form before clearing those
 * hooks. The fixture keeps a raw pointer to the line, which the form owns.
 */
#pragma once
// The main window on a virtual clock, talking to a scripted panel through the in-process line.
#include "Crc.h"
#include "Data.h"
#include "Dispatch.h"
#include "FormSetup.h"
#include "InProcessLine.h"
#include "IntToStrZ.h"
#include "MessageBox.h"
#include "MessageBoxSeam.h"
#include "PortList.h"
#include "PortListSeam.h"
#include "PrintQString.h"
#include "Speeds.h"
#include "TForm1.h"
#include "Wiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Appends the CRC, low byte first.
inline Bytes WithCrc(Bytes frame)
{
    // The two added bytes receive the CRC of the first n bytes.
    const std::size_t n = frame.size();
    frame.resize(n + 2);
    AppendCrc(frame.data(), n);
    return frame;
}

// A panel whose answer to each frame a test scripts; by default it stays silent.
class ScriptedPanel : public LinePeer {
public:
    std::function<std::vector<PeerChunk>(const Bytes& frame)> answer;
    std::vector<PeerChunk> OnFrame(const Bytes& frame, int) override
    {
        // With no answer set, or an empty list, the panel stays silent.
        return answer ? answer(frame) : std::vector<PeerChunk>{};
    }
    // Answers every frame at once with reply.
    void AlwaysReply(const Bytes& reply, int delayMs = 10)
    {
        // The reply and delay are captured by value, so the lambda still holds them after this
        // call returns.
        answer = [reply, delayMs](const Bytes&) { return std::vector<PeerChunk>{{delayMs, reply}}; };
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::Init();
        PortListSeam::SystemPortsHook = [] { return PortListing{true, {QStringLiteral("COM1")}}; };
        MessageBoxSeam::AnswerHook = [this](const QString& text) {
            questions.push_back(text);
            return answerYes;
        };
        // The form takes ownership of the line. The pointer kept in line stays valid only while
        // form lives.
        auto line = std::make_unique<InProcessLine>(clock, panel);
        this->line = line.get();
        form = MakeForm(std::move(line));
        WireProgram(*form);
    }
    void TearDown() override
    {
        // The form goes first, so nothing it owns can call the hooks after they are cleared.
        form.reset();
        MessageBoxSeam::AnswerHook = nullptr;
        PortListSeam::SystemPortsHook = nullptr;
    }

    // A derived fixture can override this to build another window type with the same clock and
    // line.
    virtual std::unique_ptr<TForm1> MakeForm(std::unique_ptr<InProcessLine> l)
    {
        return std::make_unique<TForm1>(clock, std::move(l), SetupEditionForm);
    }

    void Advance(std::int64_t ms) { clock.Advance(ms); }
    QStringList Log() const { return form->TeMemo1->Lines(); }
    QString Status(int panel) const { return form->StatusBar1->Text(panel); }
    std::size_t Sent() const { return line->written.size(); }
    const Bytes& LastSent() const { return line->written.back(); }

    VirtualClock clock;
    ScriptedPanel panel;
    InProcessLine* line = nullptr;
    std::unique_ptr<TForm1> form;
    bool answerYes = true;
    QStringList questions;
};
