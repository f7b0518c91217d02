// The acoustic model "a.vokra" of the tone back end, and the per-window tone
// detector that turns audio into phone observations.
//
// "a.vokra" is a text file of directives, one per line ('#' starts a comment):
//   backend tone               the back end (the only one so far)
//   rate <Hz>                  sample rate the model expects (default 16000)
//   phone <symbol> <Hz> <s>    a phone: its tone frequency and nominal duration
//   fault <name>               a deliberate misbehaviour, for testing hosts; read
//                              only by the test build of the library (compiled
//                              with VOKRA_KALDI_FAULTS), an unknown directive
//                              to the shipped one, whose `faults` stay empty
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vokra_kaldi {

struct Phone {
    std::string symbol;
    double frequency = 0;
    int duration_windows = 10;  // nominal duration in 10 ms windows
};

struct AcousticModel {
    std::string backend;
    double sample_rate = 16000;
    std::vector<Phone> phones;              // phone id = index + 1
    std::map<std::string, int> phone_ids;   // symbol -> id
    std::set<std::string> faults;

    bool has_fault(const std::string& name) const { return faults.count(name) != 0; }
};

// Reads "a.vokra"; on failure returns false with a reason in *error.
bool read_acoustic_model(const std::string& path, AcousticModel* model, std::string* error);

// One 10 ms window: the phone heard (0 for silence) and how clearly its tone
// dominates the window's energy (0..1).
struct WindowLabel {
    int phone = 0;
    float clarity = 0;
};

class ToneDetector {
public:
    ToneDetector(const AcousticModel& model, double sample_rate);
    std::size_t window_size() const { return window_size_; }
    WindowLabel classify(const float* window) const;

private:
    std::size_t window_size_;
    std::vector<double> coefficients_;  // Goertzel coefficient per phone
};

}  // namespace vokra_kaldi
