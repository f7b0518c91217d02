/*
 * Turns a text acoustic model into phone definitions and matches 10 ms windows of audio against
 * their tones. The reader fills an AcousticModel line by line and accepts it only if the back end
 * is "tone" and at least one phone exists. A ToneDetector then derives one coefficient per phone,
 * in the same order, so position k in its table stands for phone id k + 1. Each window is
 * classified on its own, with no state carried from one to the next, and id 0 means silence or no
 * clear tone.
 */
#include "acoustic.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

namespace vokra_kaldi {

namespace {

// Mean square below which a window is silence (an RMS of 100 in 16-bit units).
constexpr double kSilenceMeanSquare = 100.0 * 100.0;
// A tone must carry at least this share of the window's energy to count.
constexpr double kMinClarity = 0.5;

// The whole text has to be one finite number: "12x" stops before the end and is rejected. *out may
// be overwritten even when the result is false.
bool parse_double(const std::string& text, double* out) {
    std::istringstream in(text);
    in >> *out;
    return !in.fail() && in.eof() && std::isfinite(*out);
}

}  // namespace

bool read_acoustic_model(const std::string& path, AcousticModel* model, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open acoustic model " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.empty()) continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const std::string& key = words[0];
        if (key == "backend" && words.size() == 2) {
            model->backend = words[1];
        } else if (key == "rate" && words.size() == 2) {
            if (!parse_double(words[1], &model->sample_rate)) {
                *error = where + "bad sample rate " + words[1];
                return false;
            }
        } else if (key == "phone" && words.size() == 4) {
            Phone p;
            p.symbol = words[1];
            double seconds = 0;
            if (!parse_double(words[2], &p.frequency) || p.frequency <= 0 || !parse_double(words[3], &seconds) ||
                seconds < 0.01) {
                *error = where + "bad phone " + p.symbol;
                return false;
            }
            // Seconds become 10 ms windows, so 0.08 gives 8. The 0.01 minimum checked above keeps
            // this at 1 or more.
            p.duration_windows = static_cast<int>(std::lround(seconds * 100));
            if (model->phone_ids.count(p.symbol) != 0) {
                *error = where + "phone " + p.symbol + " declared twice";
                return false;
            }
            model->phones.push_back(p);
            // Taken after the push, so the first phone gets id 1 and 0 stays free for silence.
            model->phone_ids[p.symbol] = static_cast<int>(model->phones.size());
#if VOKRA_KALDI_FAULTS
        } else if (key == "fault" && words.size() == 2) {
            model->faults.insert(words[1]);
#endif
        } else {
            *error = where + "unknown directive " + key;
            return false;
        }
    }
    if (model->backend != "tone") {
        *error = "unsupported back end '" + model->backend + "' in " + path;
        return false;
    }
    if (model->phones.empty()) {
        *error = "no phone declared in " + path;
        return false;
    }
    return true;
}

ToneDetector::ToneDetector(const AcousticModel& model, double sample_rate) {
    // At 16000 Hz a window is 160 samples. The caller of classify must supply that many.
    window_size_ = static_cast<std::size_t>(std::lround(sample_rate / 100.0));
    if (window_size_ == 0) window_size_ = 1;
    for (const Phone& p : model.phones)
        coefficients_.push_back(2.0 * std::cos(2.0 * M_PI * p.frequency / sample_rate));
}

WindowLabel ToneDetector::classify(const float* window) const {
    const std::size_t n = window_size_;
    double energy = 0;
    for (std::size_t i = 0; i < n; ++i) energy += double(window[i]) * window[i];
    WindowLabel label;
    // Tested before any division by energy, so an all-zero window leaves here as silence with
    // clarity 0.
    if (energy / double(n) < kSilenceMeanSquare) return label;
    double best = 0;
    int best_phone = 0;
    for (std::size_t k = 0; k < coefficients_.size(); ++k) {
        const double c = coefficients_[k];
        double s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double s0 = window[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // Squared magnitude at the phone's frequency, from the last two filter states alone; no
        // complex arithmetic is needed.
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        // The strict comparison lets the phone declared first win a tie.
        if (power > best) {
            best = power;
            best_phone = static_cast<int>(k) + 1;
        }
    }
    // For a pure tone with whole periods in the window, 2|X|^2 / (n * energy) is 1.
    double clarity = 2.0 * best / (double(n) * energy);
    if (clarity > 1.0) clarity = 1.0;
    if (clarity < kMinClarity) return label;
    label.phone = best_phone;
    label.clarity = static_cast<float>(clarity);
    return label;
}

}  // namespace vokra_kaldi
