/* KarstGraph: the charting component's C surface.
 *
 * One header for a host written in C (C11, for the anonymous union of KGVariant) or C++. No C++
 * type crosses this boundary: objects are KGObject pointers with a table of functions, values are
 * KGVariant, and every entry point returns a status (KG_S_OK, or a KG_E_* failure).
 *
 * Contents
 *   1. Export macro and status codes
 *   2. Identities: class id, interface ids, programmatic name, dispatch ids, member information
 *   3. Values: KGVariant and KGArray
 *   4. Objects: KGObject, KGErrorInfo, invoking members, converting values as members do
 *   5. Class object and the platform's entry points
 *   6. Host extras: creating by programmatic name, test stand options and objects, form files, sample
 *      data, series counts
 *   7. The windows in any host: event loops, threads, no display, exporting and printing the chart
 *
 * A host in C, start to end: it charts a form file's grid1 and waits until the user has closed
 * the chart window (cc host.c $(pkg-config --cflags --libs karstgraph)):
 *
 *     #include <stdio.h>
 *     #include <karstgraph/karstgraph.h>
 *
 *     int main(void)
 *     {
 *         KGObject* graph = NULL;
 *         KGObject* form = NULL;
 *         KGErrorInfo err;
 *         KGVariant args[2];
 *         int32_t hr;
 *
 *         // needs "karstgraph register" (or DllRegisterServer) once per user
 *         if (KG_FAILED(KGCreateInstanceByProgID(KG_PROGID, &graph))) return 1;
 *         if (KG_FAILED(KGLoadFormFile("report.json", &form, &err))) {
 *             fprintf(stderr, "%s\n", err.description);
 *             return 1;
 *         }
 *
 *         KGVariantInit(&args[0]);
 *         KGVariantSetObject(&args[0], form);           // the variant takes its own reference
 *         hr = KGInvoke(graph, KG_DISPID_SOURCEFORM, KG_DISPATCH_PROPERTYPUT, args, 1, NULL, &err);
 *         KGVariantClear(&args[0]);
 *
 *         KGVariantInit(&args[0]);
 *         args[0].vt = KG_VT_I4;  args[0].lVal = 2;      // lNumSeries
 *         KGVariantInit(&args[1]);
 *         args[1].vt = KG_VT_R8;  args[1].dblVal = 57;   // vTotal
 *         hr = KGInvoke(graph, KG_DISPID_GENERATECHART_HOURLYGRAPH1, KG_DISPATCH_METHOD, args, 2, NULL, &err);
 *         if (hr == KG_E_EXCEPTION) fprintf(stderr, "Error %d: %s\n", (int)err.number, err.description);
 *         else KGRunWindows();                           // the window works until the user closes it
 *
 *         KGRelease(form);
 *         KGRelease(graph);
 *         return KG_FAILED(hr) ? 1 : 0;
 *     }
 */
#ifndef KARSTGRAPH_KARSTGRAPH_H
#define KARSTGRAPH_KARSTGRAPH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------------------------------
 * 1. Export macro and status codes
 * ------------------------------------------------------------------------------------------- */

#if defined(__GNUC__)
#define KG_API __attribute__((visibility("default")))
#else
#define KG_API
#endif

/* Status codes keep the automation platform's values, so a host that knows them reads them as is.
 * Negative values are failures; KG_S_FALSE is a success that answers "no". */
#define KG_S_OK                  ((int32_t)0)
#define KG_S_FALSE               ((int32_t)1)
#define KG_E_FAIL                ((int32_t)0x80004005) /* an unexpected failure; description filled */
#define KG_E_POINTER             ((int32_t)0x80004003) /* a required pointer argument was NULL */
#define KG_E_NOINTERFACE         ((int32_t)0x80004002) /* the class object asked for is not offered */
#define KG_E_OUTOFMEMORY         ((int32_t)0x8007000E)
#define KG_E_INVALIDARG          ((int32_t)0x80070057) /* an argument outside what the call accepts */
#define KG_E_MODNOTFOUND         ((int32_t)0x8007007E) /* the registered library cannot be loaded */
#define KG_E_MEMBERNOTFOUND      ((int32_t)0x80020003) /* no member with that dispatch id and kind */
#define KG_E_TYPEMISMATCH        ((int32_t)0x80020005)
#define KG_E_UNKNOWNNAME         ((int32_t)0x80020006) /* no member with that name */
#define KG_E_BADVARTYPE          ((int32_t)0x80020008) /* a KGVariant with a vt this header does not define */
#define KG_E_EXCEPTION           ((int32_t)0x80020009) /* the member failed: see the KGErrorInfo */
#define KG_E_BADINDEX            ((int32_t)0x8002000B) /* an array index outside its bounds */
#define KG_E_BADPARAMCOUNT       ((int32_t)0x8002000E) /* wrong number of arguments for the member */
#define KG_E_CLASSNOTAVAILABLE   ((int32_t)0x80040111) /* this library does not implement the class */
#define KG_E_CLASSNOTREG         ((int32_t)0x80040154) /* the registration file does not name the class */
#define KG_SELFREG_E_CLASS       ((int32_t)0x80040201) /* the registration file could not be written */
#define KG_E_WRONGTHREAD         ((int32_t)0x8001010E) /* called from another thread than the windows' (section 7) */

/* The error number (KGErrorInfo.number, with KG_E_EXCEPTION) of a request that needed a window
 * where there is no display to show it on (section 7). */
#define KG_E_NODISPLAY           ((int32_t)0x80040A01)
/* The error number of a request that showed a message box or a data choice dialog where no one can
 * answer it (section 7); the description quotes the message. */
#define KG_E_UNANSWERED          ((int32_t)0x80040A02)

#define KG_SUCCEEDED(status) ((int32_t)(status) >= 0)
#define KG_FAILED(status) ((int32_t)(status) < 0)

/* ---------------------------------------------------------------------------------------------
 * 2. Identities
 * ------------------------------------------------------------------------------------------- */

typedef struct KGGuid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} KGGuid;

/* In C++ the identities are compile-time constants, so code can be checked against them. */
#ifdef __cplusplus
#define KG_IDENTITY static constexpr
#else
#define KG_IDENTITY static const
#endif

/* The class cTavixGraph: {6B2E5C1A-4F3D-4E8B-9A7C-2D1F0E3B5A64}. */
KG_IDENTITY KGGuid KG_CLSID_cTavixGraph = {0x6B2E5C1A, 0x4F3D, 0x4E8B,
                                           {0x9A, 0x7C, 0x2D, 0x1F, 0x0E, 0x3B, 0x5A, 0x64}};
/* Its default interface _cTavixGraph: {9C4D7E2B-1A5F-4B6C-8D3E-7F0A2C9B4E15}. */
KG_IDENTITY KGGuid KG_IID_cTavixGraph = {0x9C4D7E2B, 0x1A5F, 0x4B6C,
                                         {0x8D, 0x3E, 0x7F, 0x0A, 0x2C, 0x9B, 0x4E, 0x15}};
/* The class object's interface (the platform's class factory id). */
KG_IDENTITY KGGuid KG_IID_ClassFactory = {0x00000001, 0x0000, 0x0000,
                                          {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

#define KG_PROGID "KarstGraph.cTavixGraph"

/* Members of _cTavixGraph, in slot order. Each returns only its success or failure.
 * SourceForm is a write-only property (KG_DISPATCH_PROPERTYPUT) with one argument, the form object.
 * The requests marked (2) take lNumSeries (KG_VT_I4 or anything that converts to it) and vTotal
 * (any value; Empty means there is nothing to chart); both are read, never written.
 * The others take no arguments. */
#define KG_DISPID_SOURCEFORM                      ((int32_t)0x68030008)
#define KG_DISPID_GENERATECHART_YEARLYRPT1        ((int32_t)0x60030009) /* (2) */
#define KG_DISPID_GENERATECHART_YEARLYRPT2        ((int32_t)0x6003000A) /* (2) */
#define KG_DISPID_GENERATECHART_YEARLYRPT3        ((int32_t)0x6003000B) /* (2) */
#define KG_DISPID_GENERATECHART_BOOKINGSREPORT    ((int32_t)0x6003000C)
#define KG_DISPID_GENERATECHART_SALESDECLARATION  ((int32_t)0x6003000D)
#define KG_DISPID_GENERATECHART_JOBSTATUSREPORT   ((int32_t)0x6003000E)
#define KG_DISPID_GRAPHINITIALIZE                 ((int32_t)0x6003000F)
#define KG_DISPID_GENERATECHART_SERVCATSUMM       ((int32_t)0x60030010)
#define KG_DISPID_GENERATECHART_PROPGRAPH1        ((int32_t)0x60030011) /* (2) */
#define KG_DISPID_GENERATECHART_PROPGRAPH2        ((int32_t)0x60030012) /* (2) */
#define KG_DISPID_GENERATECHART_PROPGRAPH3        ((int32_t)0x60030013) /* (2) */
#define KG_DISPID_GENERATECHART_HOURLYGRAPH1      ((int32_t)0x60030014) /* (2) */
#define KG_DISPID_GENERATECHART_HOURLYGRAPH2      ((int32_t)0x60030015) /* (2) */
#define KG_DISPID_GENERATECHART_HOURLYGRAPH3      ((int32_t)0x60030016) /* (2) */

/* A member of _cTavixGraph as type information describes it. */
typedef struct KGMemberInfo {
    char name[64];         /* "GenerateChart_HourlyGraph1" */
    int32_t dispid;        /* KG_DISPID_* */
    uint16_t kind;         /* KG_DISPATCH_METHOD, or KG_DISPATCH_PROPERTYPUT for SourceForm */
    int32_t slot;          /* its place in the interface, from 1 */
    char parameters[128];  /* "lNumSeries As Long, vTotal As Variant", or "" for none */
} KGMemberInfo;

/* The member at index (from 0, in slot order) into *info: KG_S_OK, or KG_S_FALSE past the last one
 * (*info then cleared), so a host lists them with
 *     for (i = 0; KGGetMemberInfo(i, &m) == KG_S_OK; ++i) ...                                   */
KG_API int32_t KGGetMemberInfo(uint32_t index, KGMemberInfo* info);

/* ---------------------------------------------------------------------------------------------
 * 3. Values
 * ------------------------------------------------------------------------------------------- */

/* Type codes of KGVariant.vt. */
#define KG_VT_EMPTY   ((uint16_t)0)
#define KG_VT_NULL    ((uint16_t)1)
#define KG_VT_I2      ((uint16_t)2)      /* iVal */
#define KG_VT_I4      ((uint16_t)3)      /* lVal */
#define KG_VT_R8      ((uint16_t)5)      /* dblVal */
#define KG_VT_DATE    ((uint16_t)7)      /* date: days since 30 Dec 1899, the time as the fraction */
#define KG_VT_STRING  ((uint16_t)8)      /* strVal: UTF-8, NUL-terminated; NULL reads as "" */
#define KG_VT_OBJECT  ((uint16_t)9)      /* objVal: NULL is Nothing */
#define KG_VT_BOOL    ((uint16_t)11)     /* boolVal: -1 true, 0 false */
#define KG_VT_ARRAY   ((uint16_t)0x200C) /* arrVal: a two-dimensional array of variants */

struct KGObject;
typedef struct KGArray KGArray; /* opaque */

/* A variant owns what it holds: its string, one reference to its object, and its array;
 * KGVariantClear frees them. A string is malloc'd memory (KGVariantSetString makes one) and is
 * freed with free(), also when a member writes a result back into a by-reference argument. Start
 * every variant with KGVariantInit; one holding a number may be filled by setting vt and the field. */
typedef struct KGVariant {
    uint16_t vt;
    union {
        int16_t iVal;
        int32_t lVal;
        double dblVal;
        double date;
        int16_t boolVal;
        char* strVal;
        struct KGObject* objVal;
        KGArray* arrVal;
    };
} KGVariant;

KG_API void KGVariantInit(KGVariant* v);
/* Frees what the variant holds and leaves it Empty. */
KG_API void KGVariantClear(KGVariant* v);
/* Clears v and stores a copy of the UTF-8 text (NULL stores ""). */
KG_API int32_t KGVariantSetString(KGVariant* v, const char* utf8);
/* Clears v and stores obj with a reference of its own (NULL stores Nothing). */
KG_API int32_t KGVariantSetObject(KGVariant* v, struct KGObject* obj);
/* Clears dest and stores a copy of src: strings and arrays copied, objects shared (one more reference). */
KG_API int32_t KGVariantCopy(KGVariant* dest, const KGVariant* src);

/* An array lo0..hi0 by lo1..hi1 of Empty cells; NULL when a bound is below its lower bound or the
 * array is too large. Give it to a variant (vt KG_VT_ARRAY, arrVal) or free it with KGArrayDestroy. */
KG_API KGArray* KGArrayCreate(int32_t lo0, int32_t hi0, int32_t lo1, int32_t hi1);
KG_API void KGArrayDestroy(KGArray* a);
/* dim 0 or 1. */
KG_API int32_t KGArrayBounds(const KGArray* a, int dim, int32_t* lower, int32_t* upper);
/* Copies cell (i, j) into out, which is cleared first. KG_E_BADINDEX outside the bounds. */
KG_API int32_t KGArrayGet(const KGArray* a, int32_t i, int32_t j, KGVariant* out);
/* Stores a copy of value into cell (i, j). */
KG_API int32_t KGArrayPut(KGArray* a, int32_t i, int32_t j, const KGVariant* value);

/* ---------------------------------------------------------------------------------------------
 * 4. Objects
 * ------------------------------------------------------------------------------------------- */

/* How a member is invoked; methods and property reads may be combined as callers often do. */
#define KG_DISPATCH_METHOD       ((uint16_t)1)
#define KG_DISPATCH_PROPERTYGET  ((uint16_t)2)
#define KG_DISPATCH_PROPERTYPUT  ((uint16_t)4)
#define KG_DISPATCH_PROPERTYPUTREF ((uint16_t)8)

/* Why a member failed (with KG_E_EXCEPTION, and filled as far as known with the other failures):
 * the error number as the member raised it (for example 91, or 0x80040000 + n for a host's own
 * errors), its description and the name of what raised it. Texts are UTF-8 and always terminated. */
typedef struct KGErrorInfo {
    int32_t number;
    char description[1024];
    char source[128];
} KGErrorInfo;

typedef struct KGObject KGObject;

/* A host may make objects of its own (a form, a grid) by filling this table: the component reaches
 * them exactly as it reaches its own. Names are matched without regard to case. Invoke receives the
 * arguments in declaration order; a member with by-reference parameters writes its results back into
 * args[i] (clearing what was there); result may be NULL when the caller wants none, error may be NULL.
 * A host's Invoke that fails returns KG_E_EXCEPTION with number and description filled (the request
 * that called it then fails with them), or KG_E_MEMBERNOTFOUND, KG_E_BADPARAMCOUNT, KG_E_TYPEMISMATCH
 * (Errors 438, 450, 13), or any other failure status (an error of that number). */
typedef struct KGObjectVtbl {
    uint32_t (*AddRef)(KGObject* self);
    uint32_t (*Release)(KGObject* self);
    int32_t (*GetIDOfName)(KGObject* self, const char* name, int32_t* dispid);
    int32_t (*Invoke)(KGObject* self, int32_t dispid, uint16_t flags, KGVariant* args, uint32_t argc,
                      KGVariant* result, KGErrorInfo* error);
} KGObjectVtbl;

struct KGObject {
    const KGObjectVtbl* vtbl;
};

KG_API uint32_t KGAddRef(KGObject* obj);  /* NULL-safe */
KG_API uint32_t KGRelease(KGObject* obj); /* NULL-safe */
/* KG_E_UNKNOWNNAME when the object has no such member. */
KG_API int32_t KGGetIDOfName(KGObject* obj, const char* name, int32_t* dispid);
/* Checks the pointers and calls the object's Invoke. The component's objects answer:
 *   KG_S_OK               done; by-reference arguments the member changed are written back
 *   KG_E_EXCEPTION        the member failed, however deep: error holds the number and description
 *   KG_E_MEMBERNOTFOUND   no member with this dispatch id, or not invoked as its kind (Error 438)
 *   KG_E_BADPARAMCOUNT    a cTavixGraph member given the wrong number of arguments (Error 450)
 *   KG_E_BADVARTYPE       an argument with a vt this header does not define (Error 458) */
KG_API int32_t KGInvoke(KGObject* obj, int32_t dispid, uint16_t flags, KGVariant* args, uint32_t argc,
                        KGVariant* result, KGErrorInfo* error);
/* GetIDOfName, then Invoke; an unknown name fills error with number 438, any other failure of the
 * lookup (KG_E_WRONGTHREAD, KG_E_OUTOFMEMORY, a host object's own) returns its status with its error. */
KG_API int32_t KGInvokeByName(KGObject* obj, const char* name, uint16_t flags, KGVariant* args, uint32_t argc,
                              KGVariant* result, KGErrorInfo* error);

/* Stores in dest src converted to vt (KG_VT_I2, KG_VT_I4, KG_VT_R8 or KG_VT_STRING) as the
 * component converts a typed parameter such as lNumSeries: a text must be a number in full
 * ("1,234.5", " 57 ", "&HFF"; the same in every locale), Empty gives 0 or "", whole numbers round
 * halves to even. dest may be src.
 * KG_E_INVALIDARG for another vt; KG_E_EXCEPTION with error 13 (not a number), 6 (out of range) or
 * 94 (Null), dest then left as it was. */
KG_API int32_t KGVariantChangeType(KGVariant* dest, const KGVariant* src, uint16_t vt, KGErrorInfo* error);

/* ---------------------------------------------------------------------------------------------
 * 5. Class object and the platform's entry points
 * ------------------------------------------------------------------------------------------- */

typedef struct KGClassFactory KGClassFactory;
typedef struct KGClassFactoryVtbl {
    uint32_t (*AddRef)(KGClassFactory* self);
    uint32_t (*Release)(KGClassFactory* self);
    /* A new cTavixGraph, with one reference for the caller. */
    int32_t (*CreateInstance)(KGClassFactory* self, KGObject** out);
    /* Non-zero keeps the library loaded (DllCanUnloadNow answers KG_S_FALSE); zero undoes one lock. */
    int32_t (*LockServer)(KGClassFactory* self, int lock);
} KGClassFactoryVtbl;

struct KGClassFactory {
    const KGClassFactoryVtbl* vtbl;
};

/* The class object of clsid (only KG_CLSID_cTavixGraph). iid may be NULL or KG_IID_ClassFactory.
 * *out receives a KGClassFactory* with one reference. */
KG_API int32_t DllGetClassObject(const KGGuid* clsid, const KGGuid* iid, void** out);
/* KG_S_OK when no object handed out through this surface (class objects included) is alive and no
 * LockServer lock is held; KG_S_FALSE otherwise. Objects the component keeps for itself (the shared
 * state, the chart window) are not counted: the component releases them when it unloads. */
KG_API int32_t DllCanUnloadNow(void);
/* Record and remove the class in the per-user registration file, written atomically:
 * $KARSTGRAPH_REGISTRY, else $XDG_CONFIG_HOME/karstgraph/registry.ini ($XDG_CONFIG_HOME defaults to
 * ~/.config). Other entries of the file are kept. KG_SELFREG_E_CLASS when the file cannot be written
 * (the old file stays as it was); KGGetLastError tells why. */
KG_API int32_t DllRegisterServer(void);
KG_API int32_t DllUnregisterServer(void);

/* The same for a host (or installer) that names the files itself. KGGetRegistryFile writes the path
 * of this user's file (system 0, as above) or of the file kept for every user (system 1: the first
 * folder of $XDG_CONFIG_DIRS, else /etc/xdg, then karstgraph/registry.ini) into path; KG_E_INVALIDARG
 * when size is too small for it. KGRegisterServerIn records the class as served by library (an
 * absolute path, else KG_E_INVALIDARG) in file, and KGUnregisterServerIn removes it (file NULL or "":
 * this user's); KG_E_EXCEPTION with error 75 naming the file when it cannot be read or written. */
KG_API int32_t KGGetRegistryFile(int32_t system, char* path, uint32_t size);
KG_API int32_t KGRegisterServerIn(const char* library, const char* file, KGErrorInfo* error);
KG_API int32_t KGUnregisterServerIn(const char* file, KGErrorInfo* error);

/* What a registration file (NULL or "": this user's) says of a programmatic name, matched without
 * regard to case. */
typedef struct KGRegistration {
    KGGuid clsid;
    char library[4096]; /* the InprocServer path; "" when the entry has none */
} KGRegistration;
/* KG_S_OK with *out filled, KG_S_FALSE (and *out cleared) when the file is missing or does not name
 * progId; KG_E_EXCEPTION with error 75 when it cannot be read, 13 when its class id is no class id. */
KG_API int32_t KGFindRegistration(const char* progId, const char* file, KGRegistration* out, KGErrorInfo* error);

/* ---------------------------------------------------------------------------------------------
 * 6. Host extras
 * ------------------------------------------------------------------------------------------- */

/* A new object of the class registered under progId (matched without regard to case): the
 * registration file gives the class id and the library; the library is loaded when it is not this
 * one, and stays loaded. KG_E_CLASSNOTREG when the file does not name progId, KG_E_MODNOTFOUND when
 * the registered library cannot be loaded or is not an absolute path (a relative one would be
 * found from the host's working folder). */
KG_API int32_t KGCreateInstanceByProgID(const char* progId, KGObject** out);

/* Options of the test stand, the host objects that this platform's build supplies; they apply to
 * objects created afterwards (each request creates its own). value NULL or "" restores the default.
 *   "settingsFile"      INI file of the settings store (default: the user's karstgraph/settings.ini)
 *   "settingsOwner"     owner text the settings are stored under (default "Tavix")
 *   "appFolder"         the application folder that holds Help/
 *   "eventLogFile"      file that window events are appended to (default: none)
 *   "eventLogToStderr"  "1"/"true"/"yes" or "0"/"false"/"no"
 *   "jobsDatabase"      the job data's database file, or a PostgreSQL connection URI or string
 *                       (default: the source form's, when it came from KGLoadFormFile with a
 *                       "jobsDatabase")
 *   "fail"              "Kind.Member:N", e.g. "Grid.textmatrix:3": the N-th call from now of that
 *                       member of the stand's objects (and of forms from KGLoadFormFile) fails with
 *                       error 0x80040000 + 1000, "Injected failure of Grid.textmatrix (call 3)", to see
 *                       the component meet a failing host; each value adds a plan, "" forgets them.
 *                       Kinds: AppServices, Settings, JobData, Form, Grid, Picker, List, Factory (the
 *                       creation of a host object, e.g. Factory.Settings); an unknown member is refused
 *                       with the list
 *   "platform"          the Qt platform of the windows when the component makes their application
 *                       object (section 7), e.g. "offscreen" for windows no display shows, "xcb";
 *                       default $QT_QPA_PLATFORM, else the desktop's display. Fixed once windows exist.
 *   "unattended"        "1": no one answers the windows' prompts, as on "offscreen" (section 7)
 *   "choice"            the data choice of the measure-choice requests, 0 to 6 or -99 (cancel), given
 *                       without showing the dialog; "" asks the user again. The chart window's
 *                       Redraw (F5) asks wherever someone can answer, and takes this where no one can
 *   "valueLabels"       "1": every chart drawn from then on carries value labels, "0": none, whatever
 *                       the stored chart style says (the settings store is not written); "" follows
 *                       the stored style again. The chart window's Labels On and Off still switch them
 *   "quietPlatform"     "1": the platform's notes ("This plugin does not support ...", "XDG_RUNTIME_DIR
 *                       not set") are left out of a Qt host's own application object too, from then
 *                       on (the component's own leaves them out always); "0" does not undo it
 * KG_E_INVALIDARG for an unknown key or an unreadable value. */
KG_API int32_t KGSetHostOption(const char* key, const char* value);

/* The test stand's source form from a JSON form file (grids, date pickers, field lists, and the jobs
 * database that "jobsDatabase" names relative to the file). *form receives the form with one
 * reference; a missing or malformed file fails with KG_E_EXCEPTION and error names the file and
 * the bad member. */
KG_API int32_t KGLoadFormFile(const char* path, KGObject** form, KGErrorInfo* error);

/* A new library object of the test stand, made as GraphInitialize makes the host's (with the options
 * in force): className "AppServices", "JobData", "HostAux" or "Settings", in any case. A host reaches
 * them as it reaches its own, e.g. to store a chart style before a request:
 *     Settings.WriteSetting("2dCharts", "Style", "Pie", "Tavix", Empty)
 * *out receives it with one reference. KG_E_INVALIDARG for another class name. */
KG_API int32_t KGCreateHostObject(const char* className, KGObject** out, KGErrorInfo* error);

/* Writes the bundled sample data into folder (made when missing): tavix.db, a database of bookings
 * and jobs, and form.json, the report form computed from it (its "jobsDatabase" names tavix.db), with
 * sales-declaration.json and service-categories.json, the same form with the gridsettings1 of those
 * two reports (the bookings by sales declaration and by service category); the same files every time. totals, when not NULL, receives the totals of grid1, grid2 and grid3 (the
 * vTotal of their requests). KG_E_EXCEPTION with error naming the file that cannot be written. */
KG_API int32_t KGWriteSampleData(const char* folder, double totals[3], KGErrorInfo* error);

/* The lNumSeries a grid request (a dispatch id marked (2) in section 2) charts by default: the data
 * rows of its grid in form, the grid's Rows less its FixedRows, as the tool's render uses when given
 * no --series. *count receives it. KG_E_MEMBERNOTFOUND for a dispatch id of no member,
 * KG_E_INVALIDARG for a member that takes no series count, KG_E_EXCEPTION with error when the form
 * has no such grid, the grid fails or it counts fewer rows than fixed rows (error 5). */
KG_API int32_t KGGetDefaultSeriesCount(KGObject* form, int32_t dispid, int32_t* count, KGErrorInfo* error);

/* Writes size bytes to path as the component writes its exports: the folders to it made, the file
 * whole under its name or not at all (an older file stays as it was), a link written through. For a
 * host's own files beside the charts (the tool's gallery page). KG_E_EXCEPTION with error 75,
 * "Cannot write <path>: " and why. */
KG_API int32_t KGWriteFile(const char* path, const void* bytes, uint32_t size, KGErrorInfo* error);

/* Waits until a file the component is writing (an export, the settings, the registration file) is
 * whole under its name, and holds back every later write for good: for a host about to end its
 * process at once, from a thread that waits for SIGINT or SIGTERM, so that no hidden temporary file
 * is left beside one. A write started afterwards, on any thread, writes nothing and fails as a file
 * that cannot be written (error 75, "... file writes are held back: the process is ending"). Any
 * thread may call it, more than once; KG_S_OK. */
KG_API int32_t KGHoldFileWrites(void);

/* Why the last call of this thread failed. Every entry point that returns a status (and
 * KGArrayCreate) keeps its failure here, with the error it filled where it has a KGErrorInfo, and
 * forgets the last one when it succeeds; a required NULL pointer fails as KG_E_POINTER and says
 * which, and a KGErrorInfo given is always initialised. KG_S_OK and *out filled when the last call
 * failed, KG_S_FALSE (and *out cleared) when it did not; reading it forgets it. */
KG_API int32_t KGGetLastError(KGErrorInfo* out);

/* ---------------------------------------------------------------------------------------------
 * 7. The windows in any host
 * ------------------------------------------------------------------------------------------- */

/* A request shows the chart window modeless and returns. The windows live on
 *   - a Qt host's own QApplication, as it is;
 *   - else an application object the component makes on the thread of the first request that needs
 *     a window, on the platform the host option "platform" or $QT_QPA_PLATFORM names, else on the X
 *     or Wayland display that DISPLAY or WAYLAND_DISPLAY names.
 * With no display at all (neither variable set and no platform asked for), or one that does not
 * answer, that request fails with KG_E_EXCEPTION and error number KG_E_NODISPLAY: "There is no
 * display to show the chart on: " and why. The platform "offscreen" makes windows that no display
 * shows, for charts drawn and exported without a screen. A Qt host whose application object has
 * no widgets (QCoreApplication) gets KG_E_NODISPLAY too, unless it asked for "offscreen": then the
 * chart is drawn into a window that only holds it.
 *
 * Prompts where no one can answer them. Where the component made the application object on
 * "offscreen", a Qt host without widgets has the charts held only, or the host option "unattended"
 * says so, nothing waits on a dialog: the measure-choice requests take the host option "choice" and
 * fail without it, and a request that would show a message box ("There is no data to work with")
 * fails with KG_E_EXCEPTION, error number KG_E_UNANSWERED and the message quoted in the description.
 * A message the chart window shows outside any request goes to stderr as a warning (one shown while
 * KGCloseWindows closes it, as that call's failure). A Qt host's
 * own application object on "offscreen" keeps the real dialogs: the host may answer them itself.
 * The component's application object also leaves out the platform's notes ("This plugin does not
 * support ...", "XDG_RUNTIME_DIR not set"); a Qt host's own keeps every message.
 *
 * Every call that reaches the component's objects or windows (Invoke, GetIDOfName, CreateInstance,
 * KGSetHostOption, KGLoadFormFile and the calls below) must come from the windows' thread; from
 * another it fails with KG_E_WRONGTHREAD and does nothing.
 *
 * The windows respond while that thread runs an event loop:
 *   - a Qt host's own;
 *   - a GLib host's (GTK and the like): Qt shares GLib's default main context, so g_main_loop_run,
 *     gtk_main or g_main_context_iteration serve the windows too (unless QT_NO_GLIB is set);
 *   - a host without one calls KGProcessEvents now and then, or KGRunWindows. */

/* Processes the windows' events for up to `milliseconds` (0: only those pending), returning sooner
 * when the last window closes. KG_S_OK while a window of the component is open, else KG_S_FALSE:
 *     while (KGProcessEvents(50) == KG_S_OK) do_other_work();                                   */
KG_API int32_t KGProcessEvents(int32_t milliseconds);
/* Runs the windows until the user has closed all of them: KG_S_OK then, KG_S_FALSE at once when none
 * was open. */
KG_API int32_t KGRunWindows(void);
/* Closes the component's windows as their close boxes do (the chart window saves its placement and
 * releases what it holds). KG_S_OK when one was open, else KG_S_FALSE. Where no one can answer
 * prompts, a message closing shows (a placement that could not be saved) makes it return
 * KG_E_EXCEPTION instead, the windows closed even so: KGGetLastError gives error number
 * KG_E_UNANSWERED and the whole message in quotes. */
KG_API int32_t KGCloseWindows(void);
/* The largest side of an exported picture, in pixels, and the largest scale of a PNG. */
#define KG_MOST_EXPORT_SIDE 16384
#define KG_MOST_EXPORT_SCALE 4

/* Writes the chart the chart window shows to path: PNG, SVG or PDF by its extension (or CSV, the
 * charted values; or XLSX, a workbook of the values with a chart of them and a sheet naming the
 * request, its date range and when it was made), width x height pixels (0 x 0: the size the window shows it at), whole or not at
 * all, as the window's Save As. KG_E_EXCEPTION with error: Error 91 when no chart window is shown,
 * 5 for another extension or a side outside 1 to KG_MOST_EXPORT_SIDE (or a value table larger than
 * a workbook's sheet, the limit named), 75 when the file cannot be written. */
KG_API int32_t KGExportChart(const char* path, int32_t width, int32_t height, KGErrorInfo* error);
/* KGExportChart with a PNG of scale times the pixels each way (1 to KG_MOST_EXPORT_SCALE) and the
 * same layout, for high-density screens and print-quality pictures; SVG and PDF are sharp at any
 * scale. Error 5 as well for another scale or a PNG side, scale included, above KG_MOST_EXPORT_SIDE. */
KG_API int32_t KGExportChartScaled(const char* path, int32_t width, int32_t height, int32_t scale,
                                   KGErrorInfo* error);
/* Prints the chart the chart window shows as the window's Print Chart (F8) does, with no dialog:
 * to printer, or the default printer for NULL or "". KG_S_OK when the printer's queue took the job,
 * KG_S_FALSE (nothing printed) while the window shows a failure in place of a chart. KG_E_EXCEPTION
 * with error: Error 91 when no chart window is shown, 482 "Printer error: ..." when the printer is
 * missing, stopped or refuses the job (the message the window's item shows). */
KG_API int32_t KGPrintChart(const char* printer, KGErrorInfo* error);
/* Writes the page Print Chart lays out, on paper "A4" or "Letter" (NULL or "": A4), to the PDF file
 * path, whole or not at all: the printed page to look at without a printer. KG_E_EXCEPTION with
 * error: Error 91 when no chart window is shown, 5 for another paper, 75 when the file cannot be
 * written. */
KG_API int32_t KGPrintChartToFile(const char* path, const char* paper, KGErrorInfo* error);

#ifdef __cplusplus
}
#endif

#endif /* KARSTGRAPH_KARSTGRAPH_H */
