/*
 * libvokra_kaldi: speech decoding library, C interface.
 *
 * Strings are NUL-terminated UTF-8. Handles are opaque. A model outlives the
 * decoders made from it (the library keeps what a decoder needs alive on its
 * own, so a model released early never leaves a decoder dangling).
 *
 * Per utterance a caller does: nnet3online_create, set_use_final_probs,
 * set_endpointing_rule 1..5, start_decoding, sample_rate, decode per chunk
 * (any size), finalize_decoding, one results call, carray_destroy,
 * nnet3online_destroy. Results may also be read while audio is still being
 * fed (partial results).
 *
 * Trouble is reported through the log handler; calls that return handles
 * return NULL when they fail, and calls that return a status return -1
 * (never a value that could pass for a result).
 */
#ifndef VOKRA_KALDI_H
#define VOKRA_KALDI_H

#include <stdint.h>

#if defined(__GNUC__)
#define VOKRA_KALDI_API __attribute__((visibility("default")))
#else
#define VOKRA_KALDI_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vokra_kaldi_model vokra_kaldi_model;
typedef struct vokra_kaldi_decoder vokra_kaldi_decoder;

/* One library message. The severity is the third 32-bit word on every
 * platform: -3 assertion failed, -2 error, -1 warning, 0 information,
 * 1 and above verbose detail. */
typedef struct vokra_kaldi_log_record {
    int32_t line;     /* line in the library's source, or 0 */
    int32_t reserved; /* zero */
    int32_t severity;
    int32_t padding;  /* zero */
    const char *function;
    const char *file;
} vokra_kaldi_log_record;

typedef void (*vokra_kaldi_log_handler)(const vokra_kaldi_log_record *record, const char *message);

/* Online i-vector extraction parameters (file names are full paths). */
typedef struct vokra_kaldi_ivector_params {
    const char *lda_matrix_filename;
    const char *global_cmvn_stats_filename;
    const char *splice_config_filename;
    const char *online_cmvn_config_filename;
    const char *diag_ubm_filename;
    const char *ivector_extractor_filename;
    int32_t online_ivector_period;
    int32_t num_gselect;
    float min_post;
    float posterior_scale;
    float max_count;
    float max_remembered_frames;
} vokra_kaldi_ivector_params;

/* One entity graph of a dynamic model: the path of its graph file (or
 * "__root__" for the root grammar itself) and the label that stands for it
 * in the grammars. */
typedef struct vokra_kaldi_entity {
    const char *path;
    uint32_t number;
} vokra_kaldi_entity;

typedef struct vokra_kaldi_word {
    const char *word;
    float confidence; /* 0..1 */
    float start;      /* seconds from the start of decoding */
    float end;
} vokra_kaldi_word;

typedef struct vokra_kaldi_word_array {
    vokra_kaldi_word **items;
    uint32_t capacity;
    uint32_t count;
} vokra_kaldi_word_array;

typedef struct vokra_kaldi_recognition {
    const char *text; /* words separated by one blank */
    float likelihood;
    vokra_kaldi_word_array *words; /* NULL when words were not asked for */
} vokra_kaldi_recognition;

typedef struct vokra_kaldi_result_array {
    vokra_kaldi_recognition **items;
    uint32_t capacity;
    uint32_t count;
} vokra_kaldi_result_array;

/* A pronunciation to add: the word and its phones separated by blanks. */
typedef struct vokra_kaldi_pron_pair {
    const char *word;
    const char *pronunciation;
} vokra_kaldi_pron_pair;

/* The library's version text; owned by the library. */
VOKRA_KALDI_API const char *vokra_kaldi_version(void);

/* Installs the process-wide log handler (NULL: messages go to stderr). */
VOKRA_KALDI_API void set_kaldi_log_handler(vokra_kaldi_log_handler handler);

/* Model creation. The words symbol table comes first, then the acoustic
 * model. ivector may be NULL. */
VOKRA_KALDI_API vokra_kaldi_model *nnet3model_create_static(const vokra_kaldi_ivector_params *ivector,
                                                            const char *words_path, const char *acoustic_path,
                                                            const char *graph_path);
VOKRA_KALDI_API vokra_kaldi_model *nnet3model_create_dynamic_v1(const vokra_kaldi_ivector_params *ivector,
                                                                const char *words_path,
                                                                const char *acoustic_path,
                                                                const char *lexicon_path, const char *root_path,
                                                                const vokra_kaldi_entity *entities,
                                                                uint32_t entity_count, uint32_t cache_size);
VOKRA_KALDI_API vokra_kaldi_model *nnet3model_create_dynamic_v2(
    const vokra_kaldi_ivector_params *ivector, const char *words_path, const char *acoustic_path,
    const char *lexicon_path, const char *root_path, const char *user_lexicon_path,
    const vokra_kaldi_entity *entities, uint32_t entity_count, uint32_t cache_size);
VOKRA_KALDI_API void nnet3model_destroy(vokra_kaldi_model *model);

/* Online decoder over a model. */
VOKRA_KALDI_API vokra_kaldi_decoder *nnet3online_create(uint32_t max_active, uint32_t min_active,
                                                        const vokra_kaldi_model *model, float beam_size,
                                                        float lattice_beam_size, float acoustic_scale);
VOKRA_KALDI_API int32_t nnet3online_set_use_final_probs(vokra_kaldi_decoder *decoder, uint8_t use_final_probs);
/* rule is 1..5; the durations are in seconds. */
VOKRA_KALDI_API int32_t nnet3online_set_endpointing_rule(vokra_kaldi_decoder *decoder, int32_t rule,
                                                         uint8_t must_contain_nonsilence,
                                                         float min_trailing_silence, float max_relative_cost,
                                                         float min_utterance_length);
/* 0, or -1 when the decoder is missing or cannot start. */
VOKRA_KALDI_API int32_t nnet3online_start_decoding(vokra_kaldi_decoder *decoder);
VOKRA_KALDI_API float nnet3online_sample_rate(const vokra_kaldi_decoder *decoder);
/* Feeds samples (16-bit range, not rescaled). Returns 0 (go on feeding), or
 * the number of the endpointing rule that fired when endpointing is on
 * (decoding stops at the frame where a rule fires), or -1 when decoding
 * failed: the decoder is missing, the audio cannot be taken (no samples, a
 * sample rate it cannot hear) or the decoder broke. After -1 the decoder's
 * results are not to be used. */
VOKRA_KALDI_API int32_t nnet3online_decode(vokra_kaldi_decoder *decoder, uint32_t count, const float *samples,
                                           uint8_t endpointing, float sample_rate);
VOKRA_KALDI_API int32_t nnet3online_num_frames_decoded(const vokra_kaldi_decoder *decoder);
/* 0, or -1 when the decoder is missing or could not finish its search (its
 * results are then not to be used). */
VOKRA_KALDI_API int32_t nnet3online_finalize_decoding(vokra_kaldi_decoder *decoder);
/* The best results so far: at most max_results items, each with its words
 * when with_words is non-zero. */
VOKRA_KALDI_API vokra_kaldi_result_array *nnet3online_get_decoding_results(vokra_kaldi_decoder *decoder,
                                                                           int32_t max_results,
                                                                           int32_t with_words);
/* As above with minimum-Bayes-risk confidences: a word whose confidence is
 * below unk_threshold is reported as "<unk>" with confidence unk_proba. */
VOKRA_KALDI_API vokra_kaldi_result_array *nnet3online_get_decoding_results_mbr(vokra_kaldi_decoder *decoder,
                                                                               int32_t with_words,
                                                                               float unk_threshold,
                                                                               float unk_proba);
/* Frees a result array and everything it holds. NULL is accepted. */
VOKRA_KALDI_API void carray_destroy(vokra_kaldi_result_array *results);
VOKRA_KALDI_API void nnet3online_destroy(vokra_kaldi_decoder *decoder);

/* Adds pronunciations to an injectable model on disk. The four paths are
 * the model's files "a.vokra", "l.vokra", "w.vokra" and "inj.vokra" (the
 * words symbol table third; the others are recognised by their names). The
 * pairs go to lexicon_path when it is given (the version-2 lexicon), else to
 * "l.vokra". Returns 0 on success, non-zero on failure (also logged). */
VOKRA_KALDI_API int32_t injection_augment_hcl_from_pron_string(const char *path1, const char *path2,
                                                               const char *words_path, const char *path4,
                                                               const vokra_kaldi_pron_pair *pairs,
                                                               uint32_t pair_count, uint8_t augment,
                                                               const char *lexicon_path);

#ifdef __cplusplus
}
#endif

#endif /* VOKRA_KALDI_H */
