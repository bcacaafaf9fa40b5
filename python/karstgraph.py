"""KarstGraph from Python: the charting component's C surface through ctypes, standard library only.

    import karstgraph
    graph = karstgraph.KarstGraph()                    # loads libkarstgraph.so
    graph.set_source_form(graph.load_form("report.json"))
    graph.request("GenerateChart_HourlyGraph1", 2, 57.0)   # lNumSeries, vTotal
    graph.run_windows()                                # the chart window works until it is closed

The library is $KARSTGRAPH_LIBRARY, else the one installed with this module, else the system's.
Calls go through the thread that made the first chart window; a failure raises KarstGraphError.
Each graph and form holds a reference of its own, let go when Python drops the object (or at
close()); a form outlives the graph that loaded it and may be given to any graph.
"""
import ctypes
import ctypes.util
import os
import threading
import weakref

# Where the installation put the library, relative to this file (filled in when installed).
_INSTALLED_LIBRARY = "@KG_PYTHON_TO_LIBRARY@"

S_OK, S_FALSE = 0, 1
# The requests whose second argument is vTotal, a Variant.
_GRID_REQUESTS = {f"generatechart_{family}{n}" for family in ("hourlygraph", "propgraph", "yearlyrpt") for n in (1, 2, 3)}
_VT_EMPTY, _VT_I4, _VT_R8, _VT_STRING, _VT_OBJECT, _VT_BOOL = 0, 3, 5, 8, 9, 11
_METHOD, _PROPERTYPUT = 1, 4


# The header's failure codes without their KG_E_ prefix, by signed value; a request's error number
# may be one of them too.
_NAMES = {code - 2**32: name for name, code in {
    "FAIL": 0x80004005, "POINTER": 0x80004003, "NOINTERFACE": 0x80004002, "OUTOFMEMORY": 0x8007000E,
    "INVALIDARG": 0x80070057, "MODNOTFOUND": 0x8007007E, "MEMBERNOTFOUND": 0x80020003, "TYPEMISMATCH": 0x80020005,
    "UNKNOWNNAME": 0x80020006, "BADVARTYPE": 0x80020008, "EXCEPTION": 0x80020009, "BADINDEX": 0x8002000B,
    "BADPARAMCOUNT": 0x8002000E, "CLASSNOTAVAILABLE": 0x80040111, "CLASSNOTREG": 0x80040154,
    "SELFREG_CLASS": 0x80040201, "WRONGTHREAD": 0x8001010E, "NODISPLAY": 0x80040A01,
    "UNANSWERED": 0x80040A02}.items()}


class KarstGraphError(Exception):
    """A failed call: the status, the error number and description the component gave, and `name`,
    the header's name of the number when it has one (NODISPLAY, UNANSWERED), else of the status
    (WRONGTHREAD, POINTER, EXCEPTION for a request's own error such as 91)."""

    def __init__(self, status, number, description):
        # Numbers from a status (KG_E_NODISPLAY and the like) read best in hex, as the header has them.
        shown = f"0x{number & 0xFFFFFFFF:08X}" if number < 0 else str(number)
        self.status_name = _NAMES.get(status, f"0x{status & 0xFFFFFFFF:08X}")
        self.name = _NAMES.get(number, self.status_name)
        super().__init__(f"{self.name}: error {shown}: {description}" if description
                         else f"{self.name}: status 0x{status & 0xFFFFFFFF:08X}")
        self.status, self.number, self.description = status, number, description


class _Value(ctypes.Union):
    _fields_ = [("lVal", ctypes.c_int32), ("dblVal", ctypes.c_double), ("boolVal", ctypes.c_int16),
                ("strVal", ctypes.c_char_p), ("objVal", ctypes.c_void_p)]


class _Variant(ctypes.Structure):
    _anonymous_ = ("u",)
    _fields_ = [("vt", ctypes.c_uint16), ("u", _Value)]


class _ErrorInfo(ctypes.Structure):
    _fields_ = [("number", ctypes.c_int32), ("description", ctypes.c_char * 1024), ("source", ctypes.c_char * 128)]


class _Guid(ctypes.Structure):
    _fields_ = [("Data1", ctypes.c_uint32), ("Data2", ctypes.c_uint16), ("Data3", ctypes.c_uint16),
                ("Data4", ctypes.c_uint8 * 8)]


_CLSID = _Guid(0x6B2E5C1A, 0x4F3D, 0x4E8B, (ctypes.c_uint8 * 8)(0x9A, 0x7C, 0x2D, 0x1F, 0x0E, 0x3B, 0x5A, 0x64))
# The class object's table: AddRef, Release, CreateInstance, LockServer.
_FactoryRelease = ctypes.CFUNCTYPE(ctypes.c_uint32, ctypes.c_void_p)
_FactoryCreate = ctypes.CFUNCTYPE(ctypes.c_int32, ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p))


def _library_path():
    if os.environ.get("KARSTGRAPH_LIBRARY"):
        return os.environ["KARSTGRAPH_LIBRARY"]
    if not _INSTALLED_LIBRARY.startswith("@"):
        installed = os.path.join(os.path.dirname(os.path.abspath(__file__)), _INSTALLED_LIBRARY)
        if os.path.exists(installed):
            return installed
    return ctypes.util.find_library("karstgraph") or "libkarstgraph.so.0"


def _text(value, what):
    """UTF-8 bytes for the C surface, which ends a text at its first NUL: one inside is refused."""
    data = os.fsencode(value) if what == "path" else str(value).encode()
    if b"\0" in data:
        raise ValueError(f"a KarstGraph {what} cannot hold a NUL character: {value!r}")
    return data


def _load():
    global _LIBRARY
    if _LIBRARY is None:
        _LIBRARY = _bind(ctypes.CDLL(_library_path()))
    return _LIBRARY


_LIBRARY = None


def _bind(lib):
    p, i32, err = ctypes.c_void_p, ctypes.c_int32, ctypes.POINTER(_ErrorInfo)
    for name, args, result in [
            ("DllGetClassObject", [ctypes.POINTER(_Guid), p, ctypes.POINTER(p)], i32),
            ("KGRelease", [p], ctypes.c_uint32),
            ("DllCanUnloadNow", [], i32),
            ("KGLoadFormFile", [ctypes.c_char_p, ctypes.POINTER(p), err], i32),
            ("KGInvokeByName", [p, ctypes.c_char_p, ctypes.c_uint16, ctypes.POINTER(_Variant), ctypes.c_uint32,
                                ctypes.POINTER(_Variant), err], i32),
            ("KGVariantClear", [ctypes.POINTER(_Variant)], None),
            ("KGVariantSetString", [ctypes.POINTER(_Variant), ctypes.c_char_p], i32),
            ("KGVariantSetObject", [ctypes.POINTER(_Variant), p], i32),
            ("KGSetHostOption", [ctypes.c_char_p, ctypes.c_char_p], i32),
            ("KGGetLastError", [err], i32),
            ("KGProcessEvents", [i32], i32),
            ("KGRunWindows", [], i32),
            ("KGCloseWindows", [], i32),
            ("KGExportChartScaled", [ctypes.c_char_p, i32, i32, i32, err], i32),
            ("KGPrintChart", [ctypes.c_char_p, err], i32)]:
        f = getattr(lib, name)
        f.argtypes, f.restype = args, result
    return lib


# References dropped on another thread than the one that took them: the component's objects are let
# go on their own thread, at its next call through this module.
_LATE_RELEASES = []
_LATE_LOCK = threading.Lock()


def _release(lib, pointer, thread):
    if threading.get_ident() == thread:
        lib.KGRelease(pointer)
    else:
        with _LATE_LOCK:
            _LATE_RELEASES.append((lib, pointer, thread))


def _release_late():
    if not _LATE_RELEASES:
        return
    here = threading.get_ident()
    with _LATE_LOCK:
        mine = [late for late in _LATE_RELEASES if late[2] == here]
        _LATE_RELEASES[:] = [late for late in _LATE_RELEASES if late[2] != here]
    for lib, pointer, _ in mine:
        lib.KGRelease(pointer)


class _Owned:
    """One reference to a component object, let go once: at close() or when Python drops this."""

    def __init__(self, lib, pointer):
        self._lib, self._pointer = lib, pointer
        self._release = weakref.finalize(self, _release, lib, pointer, threading.get_ident())

    def close(self):
        self._release()

    @property
    def closed(self):
        return not self._release.alive

    def _handle(self, what):
        if self.closed:
            raise ValueError(f"this KarstGraph {what} is closed")
        _release_late()
        return ctypes.c_void_p(self._pointer)


class Form(_Owned):
    """A source form from KarstGraph.load_form: valid until closed or dropped, whatever became of the
    graph that loaded it."""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def objects_alive():
    """Whether any object of the component handed to this process is still held (DllCanUnloadNow)."""
    _release_late()
    return _load().DllCanUnloadNow() != S_OK


class KarstGraph(_Owned):
    """One cTavixGraph object and the component's windows."""

    def __init__(self):
        lib = _load()
        _release_late()
        factory = ctypes.c_void_p()
        self._check_last(lib.DllGetClassObject(ctypes.byref(_CLSID), None, ctypes.byref(factory)), lib)
        table = ctypes.cast(factory, ctypes.POINTER(ctypes.POINTER(ctypes.c_void_p)))[0]
        graph = ctypes.c_void_p()
        status = _FactoryCreate(table[2])(factory, ctypes.byref(graph))
        _FactoryRelease(table[1])(factory)
        self._check_last(status, lib)
        super().__init__(lib, graph.value)

    def close(self):
        """Lets go of the graph (the windows stay until closed; forms it loaded stay usable)."""
        super().close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def set_host_option(self, key, value):
        """KGSetHostOption: "settingsFile", "appFolder", "jobsDatabase", "platform" and the rest."""
        self._check_last(self._lib.KGSetHostOption(_text(key, "option"), None if value is None else _text(value, "option")))

    def load_form(self, path):
        """The test stand's source form from a JSON form file."""
        form, error = ctypes.c_void_p(), _ErrorInfo()
        _release_late()
        self._check(self._lib.KGLoadFormFile(_text(path, "path"), ctypes.byref(form), ctypes.byref(error)), error)
        return Form(self._lib, form.value)

    def set_source_form(self, form):
        self._invoke("SourceForm", _PROPERTYPUT, [form])

    def request(self, name, *args):
        """Runs any member by name: the grid requests take lNumSeries and vTotal, the others nothing.
        Arguments: int, float, str, bool, None (Empty) or a form. An int goes over as a 32-bit whole
        number, and one outside that raises OverflowError; only a grid request's vTotal, a Variant,
        takes a larger int, as a double (exact up to 2**53). A str with a NUL raises ValueError."""
        totals = {1} if name.lower() in _GRID_REQUESTS else set()
        self._invoke(name, _METHOD, list(args), totals)

    def process_events(self, milliseconds=0):
        """Serves the windows for up to `milliseconds`; True while one is open."""
        return self._check_last(self._lib.KGProcessEvents(milliseconds)) == S_OK

    def run_windows(self):
        """Serves the windows until the user has closed them; False when none was open."""
        return self._check_last(self._lib.KGRunWindows()) == S_OK

    def close_windows(self):
        return self._check_last(self._lib.KGCloseWindows()) == S_OK

    def export_chart(self, path, width=0, height=0, scale=1):
        """Writes the chart on show to a .png, .svg, .pdf, .csv or .xlsx file (0 x 0: the window's size),
        a PNG in `scale` (1 to 4) times the pixels."""
        error = _ErrorInfo()
        self._check(self._lib.KGExportChartScaled(_text(path, "path"), width, height, scale, ctypes.byref(error)),
                    error)

    def print_chart(self, printer=None):
        """Prints the chart on show as the window's Print Chart does, to `printer` or the default one;
        False when the window shows a failure instead of a chart (nothing printed)."""
        error = _ErrorInfo()
        return self._check(self._lib.KGPrintChart(None if printer is None else _text(printer, "printer"),
                                                  ctypes.byref(error)), error) == S_OK

    def _invoke(self, name, flags, values, totals=frozenset()):
        args = (_Variant * max(len(values), 1))()
        try:
            for i, (slot, value) in enumerate(zip(args, values)):
                self._set(slot, value, i in totals)
            error = _ErrorInfo()
            self._check(self._lib.KGInvokeByName(self._handle("graph"), _text(name, "name"), flags, args, len(values), None,
                                                 ctypes.byref(error)), error)
        finally:
            for slot in args:
                self._lib.KGVariantClear(ctypes.byref(slot))

    def _set(self, slot, value, total=False):
        if value is None:
            slot.vt = _VT_EMPTY
        elif isinstance(value, bool):
            slot.vt, slot.boolVal = _VT_BOOL, -1 if value else 0
        elif isinstance(value, int) and -2**31 <= value < 2**31:
            slot.vt, slot.lVal = _VT_I4, value
        elif isinstance(value, int) and total:
            slot.vt, slot.dblVal = _VT_R8, float(value)  # float() raises OverflowError past the double range
        elif isinstance(value, int):
            raise OverflowError(f"{value} does not fit in a 32-bit KarstGraph argument")
        elif isinstance(value, float):
            slot.vt, slot.dblVal = _VT_R8, value
        elif isinstance(value, str):
            self._lib.KGVariantSetString(ctypes.byref(slot), _text(value, "text"))
        elif isinstance(value, Form):
            self._lib.KGVariantSetObject(ctypes.byref(slot), value._handle("form"))
        else:
            raise TypeError(f"no KarstGraph value for {type(value).__name__}")

    @staticmethod
    def _check(status, error):
        if status < 0:
            raise KarstGraphError(status, error.number, error.description.decode(errors="replace"))
        return status

    def _check_last(self, status, lib=None):
        if status < 0:
            error = _ErrorInfo()
            (lib or self._lib).KGGetLastError(ctypes.byref(error))
            self._check(status, error)
        return status
