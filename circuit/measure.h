// The Measure view of the circuit editor: one button switches it on for the whole program; then the drawn network
// is solved and every part shows its current and voltage, lamps glow, fuses blow, switches open and close by a long
// press, capacitors and coils move in real time, a small plot follows the part last touched, and what a learner
// built wrong is named. With it off the editor draws exactly what it draws without it.
#pragma once

#include <string>
#include <vector>

#include "circuit/measure_layout.h"
#include "circuit/network.h"
#include "circuit/solver.h"
#include "engine/element.h"
#include "engine/state.h"
#include "engine/world.h"

namespace circuit {

class Component;

struct Measure : engine::State {
    double messen = 0; // 1 while the Measure view is on; starts at 0 and is never stored
    void dump(engine::GlobalWriter& out) const override { out.scalar("messen", messen); }
};

bool measure_on(engine::World& w);

// The "Measure/Messen" button beside "Working/Rechenweg".
class MeasureButton : public engine::Element {
public:
    MeasureButton() : Element("measurebutton") {}
    bool takes_focus() const override { return true; }
    void on_create() override;
    void on_press() override;
    void step() override;
    void draw(engine::Canvas& c) const override;
};

// One sample of the plot.
struct Sample {
    double t, u, i;
};

// Solves when the grid, a value or a switch changed, and steps while a capacitor or coil moves; writes each part's
// reading into its component; draws the fault lines, their frames, the plot and, with the working, the laws.
class MeasureView : public engine::Element {
public:
    MeasureView() : Element("measureview") {}
    void step() override;
    void draw(engine::Canvas& c) const override;

    // What the last solve gave, for the tests.
    const Network& network() const { return net_; }
    const Solution& solution() const { return sol_; }
    const std::vector<Fault>& faults() const { return faults_; }
    bool moving() const { return moving_; }
    int solves() const { return solves_; }
    double time() const { return t_; }
    int selected() const { return selected_; }
    // The last solve did not settle within its budget: the readings are those of the solve before.
    bool unsettled() const { return unsettled_; }
    void set_budget(const Budget& b) { budget_ = b; }
    const std::vector<Sample>& samples() const { return samples_; }
    // The plot's time window: 2, 5, 10 or 20 seconds, the shortest that shows what moves settle.
    double window() const;
    // Where the names and readings stand, as this frame's draw placed them.
    const std::vector<PlacedText>& placed_texts() const { return layout_.texts(); }
    // How many texts this frame's layout placed anew; the others kept their places.
    int texts_placed_anew() const { return layout_.replaced(); }
    // Whether the part on a cell shows its current's direction.
    bool arrows_on(int cell) const { return cell >= 1 && cell <= cells && arrows_[cell]; }

private:
    std::string signature_of(const std::vector<Component*>& parts) const;
    void rebuild(const std::vector<Component*>& parts);
    void publish(const std::vector<Component*>& parts);
    void lay_out(const std::vector<Box>& keep_clear) const;
    void sample(const std::vector<Component*>& parts);

    Network net_;
    Solution sol_;
    std::vector<Fault> faults_;
    std::vector<bool> hidden_;
    std::string signature_;
    bool moving_ = false;
    bool dynamic_ = false; // capacitors or coils: the network is stepped in time
    bool had_values_ = false;
    int solves_ = 0;
    double t_ = 0;
    int selected_ = 0; // the cell of the part last touched, 0 for none
    bool unsettled_ = false;
    Budget budget_;
    std::vector<Sample> samples_;
    double slowest_ = 0;                     // the largest time constant seen since the network last changed
    std::vector<double> last_change_;        // the last frame's step of each part that moves
    std::array<bool, cells + 1> blocking_{}; // a diode the wrong way round
    std::array<bool, cells + 1> faint_{};    // a current below a millionth of its circuit's largest
    mutable std::array<bool, cells + 1> arrows_{};
    mutable ReadingLayout layout_;
};

// With the Measure view on: the part's picture as it stands (a closed switch, a blown fuse, a glowing lamp). False
// when the view is off and the part draws its own picture.
bool draw_measured_picture(engine::Canvas& c, const Component& p);
// With the Measure view on: the part's current and voltage beside it and the arrows of its current.
void draw_measurement(engine::Canvas& c, const Component& p);

// A reading as it stands beside a part: three significant digits with the unit display's prefixes, never padded
// ("34.3m", "14.9", "1.2", "500mikro"); the magnitude, for the arrows and the signs give the direction.
std::string reading_text(double v);

// What a fault line says, with the parts named as the grid shows them: "short circuit: Battery G1/Kurzschluss:
// Batterie G1".
std::string fault_text(const Fault& f, const Network& n);

// The working's lines for one part of a solved network: Ohm's law with the values, Kirchhoff's current law at a
// junction it touches and the voltage law around a loop through it.
std::vector<std::string> laws_for(const Network& n, const Solution& s, std::size_t part);

} // namespace circuit
