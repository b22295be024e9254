/* Sarnet, the font metrics run library: the exported interface for callers outside the
   suite. A caller fills a parameter block (runzvsub_init), runs the font-metrics program
   (runzvsub), reads the one-line result and releases the block (runzvsub_exit);
   qkbe_to_qi turns a QK or BE font file into a QI typeface. */
#ifndef KORRIN_SARNET_H
#define KORRIN_SARNET_H

#ifdef __cplusplus
extern "C" {
#endif

/* The parameter block. The path buffers hold SARNET_PATH_CAPACITY characters and their
   terminator, the message buffer SARNET_MESSAGE_CAPACITY. */
#define SARNET_PATH_CAPACITY 4096
#define SARNET_MESSAGE_CAPACITY 255

typedef struct RunzvsubParams {
  char* source;           /* TrueType font, QI typeface (".qi"), Type 1 font (".t1"); a TTC in collection mode */
  char* extra;            /* passed on, not read */
  char* kfm;              /* KFM metrics of a QI typeface */
  char* pfb_target;
  char* pfm_target;
  char* metrics_target;   /* ".afm", ".tfm" (AFM text of a TrueType source) or ".fea" */
  char* ttf_target;       /* the TrueType font (collection mode: the collection) written */
  char* sp_target;        /* only named in result lines */
  char* cha;              /* character layout table */
  char* encoding_column;  /* name of the layout column of the codes written */
  char* kerning;          /* kern pair file (".krn") */
  char* class_path;       /* kerning class definition file, may stay empty */
  float point_size;       /* whole points */
  float reference_size;   /* whole points */
  float kerning_percentage;
  int pair_limit;
  int collection_font;    /* from 1; 0 or below: no collection */
  char* message;          /* the result line */
  int kana;               /* 1: kana mode of the kerning */
  int path_capacity[12];  /* usable length of each path buffer, in field order */
  int message_capacity;
} RunzvsubParams;

typedef int (*SarnetMessageProc)(int level, char* text);

/* Allocates the buffers (empty) and sets the defaults: 12.0, 12.0, 100.0, 1000, -1, 0.
   0, or 1 when memory runs out (the block then holds null pointers). */
int runzvsub_init(RunzvsubParams* params);
/* One run; the result number (0 success) with its line in the message buffer. The
   callback (may be null) receives the kern pair file's warnings. The block's values are
   left as the caller set them. */
int runzvsub(RunzvsubParams* params, SarnetMessageProc callback);
/* Frees the buffers and clears the pointers; 0. */
int runzvsub_exit(RunzvsubParams* params);

/* A QK (kind other than 2) or BE (kind 2) font file as a new QI typeface, character by
   character. status: 0; 1000 no memory; 1001 the font cannot be opened; 1 any later
   failure (the source is closed and no QI file is left). */
void qkbe_to_qi(const char* fontPath, int kind, const char* qiPath, int* status);

#ifdef __cplusplus
}
#endif
#endif
