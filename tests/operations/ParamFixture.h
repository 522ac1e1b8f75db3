#pragma once
// The main window with the parameter pages, on a virtual clock, talking to a panel that holds
// registers 0 to 31 as a test sets them (any value, also those a real panel never holds) and
// answers reads with them, writes with their echo and the clock write with its reply.
#include "EngineFixture.h"
#include "Jobs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>

// The output-logic radios checked, in LogicRadios order.
inline std::vector<int> CheckedRadios(const TForm1& form)
{
    std::vector<int> checked;
    for (std::size_t i = 0; i < form.LogicRadios.size(); ++i)
        if (form.LogicRadios[i]->isChecked())
            checked.push_back(static_cast<int>(i));
    return checked;
}

class ParamTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        regs[0] = 11;
        regs[17] = 0xA923;
        regs[18] = 0x707F;
        regs[20] = 4;
        panel.answer = [this](const Bytes& f) { return Answer(f); };
    }

    std::vector<PeerChunk> Answer(const Bytes& f)
    {
        if (silent)
            return {};
        const int first = f[2] << 8 | f[3];
        const int second = f[4] << 8 | f[5];
        if (f[1] == 0x03 && first >= ArchiveFirst
            && first < ArchiveFirst + ArchiveRecords) { // archive records, 12 bytes each, all blank
            Bytes r{f[0], 0x03, static_cast<std::uint8_t>(12 * second)};
            r.resize(r.size() + 12 * static_cast<std::size_t>(second));
            return {{10, WithCrc(r)}};
        }
        if (f[1] == 0x03) {
            Bytes r{f[0], 0x03, static_cast<std::uint8_t>(2 * second)};
            for (int i = 0; i < second; ++i) {
                const std::uint16_t w = first + i < 32 ? regs[static_cast<std::size_t>(first + i)] : 0;
                r.push_back(static_cast<std::uint8_t>(w >> 8));
                r.push_back(static_cast<std::uint8_t>(w & 0xFF));
            }
            return {{10, WithCrc(r)}};
        }
        if (f[1] == 0x06) {
            if (first < 32)
                regs[static_cast<std::size_t>(first)] = static_cast<std::uint16_t>(second);
            return {{10, f}};
        }
        return {{10, WithCrc({f[0], 0x10, f[2], f[3], f[4], f[5]})}};
    }

    // Lets the exchange under way end (reply, end of frame, and a hold after a refusal).
    void Settle() { Advance(1000); }
    // Shows the page by its tab, as the user does.
    void ShowPage(QWidget* page)
    {
        form->TePageControl1->setCurrentIndex(0);
        form->TePageControl1->setCurrentWidget(page);
    }
    // A user's choice of item in a list.
    static void Choose(QComboBox* list, int item)
    {
        list->setCurrentIndex(item);
        emit list->activated(item);
    }
    // A user's click on a radio button.
    static void Click(QRadioButton* radio) { radio->click(); }
    // The register and value of a function 06 frame.
    static std::pair<int, int> WriteOf(const Bytes& f) { return {f[2] << 8 | f[3], f[4] << 8 | f[5]}; }
    std::vector<std::pair<int, int>> Writes() const
    {
        std::vector<std::pair<int, int>> writes;
        for (const Bytes& f : line->written)
            if (f[1] == 0x06)
                writes.push_back(WriteOf(f));
        return writes;
    }
    std::vector<int> Checked() const { return CheckedRadios(*form); }

    static constexpr int ArchiveFirst = 8192;
    static constexpr int ArchiveRecords = 1500;
    std::array<std::uint16_t, 32> regs{};
    bool silent = false;
    const QString ok = QStringLiteral("   : ОК.");
};
