-- The adapter's own Oracle functions on PostgreSQL, for meanings neither
-- the server nor orafce gives. Running it again replaces them; it needs
-- orafce (schema oracle) created first. Errors carry Oracle's text.
CREATE SCHEMA IF NOT EXISTS est03;

-- The functions that run once per row are written in SQL, so that the
-- server inlines them into the statement and folds them on constants; the
-- error each may raise is a PL/pgSQL function of its own that only a wrong
-- value reaches.

-- Oracle has no empty text, and no VARCHAR2 past 4000 bytes.
CREATE OR REPLACE FUNCTION est03.ora_text_too_long(v text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION 'ORA-01489: result of string concatenation is too long' USING ERRCODE = '22001';
END $$;

CREATE OR REPLACE FUNCTION est03.ora_vc(v text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN octet_length(v) > 4000 THEN est03.ora_text_too_long(v) ELSE nullif(v, '') END
$$;

-- Text to a number as TO_NUMBER without a mask reads it: blanks around,
-- a sign, digits, "." and an exponent; blanks alone are no number. Codes
-- stored as text are mostly plain digits, read once per row of a large
-- scan: that case is checked first, without the regular expression (about
-- a third of the cost).
-- Functions that may raise an error are STABLE, never IMMUTABLE: the server
-- would otherwise run them on constants while planning, even where the
-- statement never reaches them (a CASE branch, a later item of an IN list).
CREATE OR REPLACE FUNCTION est03.ora_invalid_number(v text) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    RAISE EXCEPTION 'ORA-01722: invalid number' USING ERRCODE = '22P02';
END $$;

CREATE OR REPLACE FUNCTION est03.ora_num(v text) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN v <> '' AND btrim(v, '0123456789') = '' THEN v::numeric
                WHEN v IS NULL OR v = '' THEN NULL
                WHEN btrim(v, ' ') ~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN btrim(v, ' ')::numeric
                ELSE est03.ora_invalid_number(v) END
$$;

CREATE OR REPLACE FUNCTION est03.ora_num(v numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

CREATE OR REPLACE FUNCTION est03.ora_num(v timestamp) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    RAISE EXCEPTION 'ORA-00932: inconsistent datatypes: expected NUMBER got DATE' USING ERRCODE = '42804';
END $$;

-- A number as Oracle prints it: no trailing zeros, no zero before the point.
CREATE OR REPLACE FUNCTION est03.ora_text(v numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT regexp_replace(trim_scale(v)::text, '^(-?)0\.', '\1.')
$$;

CREATE OR REPLACE FUNCTION est03.ora_text(v text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT nullif(v, '') $$;

-- A date as text in the session's date format.
CREATE OR REPLACE FUNCTION est03.ora_text(v timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT to_char(v, 'DD/MM/YYYY') $$;

-- TO_DATE(text[, mask]); without a mask the session's date format. The
-- mask is in the server's form (the adapter rewrites a written one). Text
-- left over after the mask is an error: the value printed back with the
-- mask holds no fewer letters and digits than the text, else some were not read.
CREATE OR REPLACE FUNCTION est03.ora_to_date(v text, mask text DEFAULT 'DD/MM/YYYY') RETURNS timestamp(0)
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    r timestamp(0);
BEGIN
    IF v IS NULL OR v = '' OR mask IS NULL THEN
        RETURN NULL;
    END IF;
    BEGIN
        r := oracle.to_date(v, mask)::timestamp(0);
    EXCEPTION WHEN data_exception THEN
        RAISE EXCEPTION 'ORA-01861: literal does not match format string' USING ERRCODE = '22007';
    END;
    IF length(regexp_replace(v, '[^[:alnum:]]', '', 'g')) > length(regexp_replace(to_char(r, mask), '[^[:alnum:]]', '', 'g')) THEN
        RAISE EXCEPTION 'ORA-01830: date format picture ends before converting entire input string' USING ERRCODE = '22007';
    END IF;
    RETURN r;
END $$;

-- TRUNC(date, unit) and ROUND(date, unit) are orafce's, with Oracle's error
-- for a unit it does not know.
CREATE OR REPLACE FUNCTION est03.ora_trunc_date(d timestamp, unit text) RETURNS timestamp(0)
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    RETURN oracle.trunc(d, unit)::timestamp(0);
EXCEPTION WHEN invalid_datetime_format THEN
    RAISE EXCEPTION 'ORA-01899: bad precision specifier' USING ERRCODE = '22023';
END $$;

CREATE OR REPLACE FUNCTION est03.ora_round_date(d timestamp, unit text) RETURNS timestamp(0)
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    RETURN oracle.round(d, unit)::timestamp(0);
EXCEPTION WHEN invalid_datetime_format THEN
    RAISE EXCEPTION 'ORA-01899: bad precision specifier' USING ERRCODE = '22023';
END $$;

CREATE OR REPLACE FUNCTION est03.ora_date(v text) RETURNS timestamp(0)
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_to_date(v) $$;

CREATE OR REPLACE FUNCTION est03.ora_date(v timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::timestamp(0) $$;

CREATE OR REPLACE FUNCTION est03.ora_date(v numeric) RETURNS timestamp(0)
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    RAISE EXCEPTION 'ORA-00932: inconsistent datatypes: expected DATE got NUMBER' USING ERRCODE = '42804';
END $$;

-- :p + n and :p - n: a date or a number, as the bound value is.
CREATE OR REPLACE FUNCTION est03.ora_add(a timestamp, n numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT (a + interval '1 day' * n)::timestamp(0) $$;
CREATE OR REPLACE FUNCTION est03.ora_add(a numeric, n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT a + n $$;
CREATE OR REPLACE FUNCTION est03.ora_add(a text, n numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_num(a) + n $$;
CREATE OR REPLACE FUNCTION est03.ora_sub(a timestamp, n numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT (a - interval '1 day' * n)::timestamp(0) $$;
CREATE OR REPLACE FUNCTION est03.ora_sub(a numeric, n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT a - n $$;
CREATE OR REPLACE FUNCTION est03.ora_sub(a text, n numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_num(a) - n $$;

-- date - :d, date - TRUNC(:d): days between when the other is a date as
-- bound; a text or NULL of no type of its own is a number of days, as
-- Oracle turns text met in date arithmetic into a number.
CREATE OR REPLACE FUNCTION est03.ora_sub(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT extract(epoch FROM a - b) / 86400 $$;
CREATE OR REPLACE FUNCTION est03.ora_sub(a timestamp, b text) RETURNS timestamp(0)
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_sub(a, est03.ora_num(b)) $$;
CREATE OR REPLACE FUNCTION est03.ora_sub(a text, b timestamp) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_sub(est03.ora_date(a)::timestamp, b) $$;
CREATE OR REPLACE FUNCTION est03.ora_add(a timestamp, b text) RETURNS timestamp(0)
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_add(a, est03.ora_num(b)) $$;

-- TRUNC and ROUND of a parameter: of a date or a number as bound; a text or
-- NULL of no type of its own is read as a date.
CREATE OR REPLACE FUNCTION est03.ora_trunc(v timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('day', v) $$;
CREATE OR REPLACE FUNCTION est03.ora_trunc(v timestamp, unit text) RETURNS timestamp(0)
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_trunc_date(v, unit) $$;
CREATE OR REPLACE FUNCTION est03.ora_trunc(v numeric, places numeric DEFAULT 0) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT trunc(v, trunc(places)::integer) $$;
CREATE OR REPLACE FUNCTION est03.ora_trunc(v text) RETURNS timestamp(0)
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT date_trunc('day', est03.ora_date(v)) $$;
CREATE OR REPLACE FUNCTION est03.ora_trunc(v text, unit text) RETURNS timestamp(0)
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_trunc_date(est03.ora_date(v), unit) $$;
CREATE OR REPLACE FUNCTION est03.ora_round(v timestamp, unit text DEFAULT 'DD') RETURNS timestamp(0)
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_round_date(v, unit) $$;
CREATE OR REPLACE FUNCTION est03.ora_round(v numeric, places numeric DEFAULT 0) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT round(v, trunc(places)::integer) $$;
CREATE OR REPLACE FUNCTION est03.ora_round(v text, unit text DEFAULT 'DD') RETURNS timestamp(0)
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_round_date(est03.ora_date(v), unit) $$;

-- TO_CHAR(n, format): a number too wide for the format is all '#'.
CREATE OR REPLACE FUNCTION est03.ora_to_char(v numeric, fmt text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    r text := to_char(v, fmt);
BEGIN
    IF strpos(r, '#') > 0 THEN
        RETURN repeat('#', length(r));
    END IF;
    RETURN nullif(r, '');
END $$;

CREATE OR REPLACE FUNCTION est03.ora_to_char(v text, fmt text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_to_char(est03.ora_num(v), fmt) $$;

CREATE OR REPLACE FUNCTION est03.ora_to_char(v timestamp, fmt text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT nullif(to_char(v, fmt), '') $$;

-- LPAD and RPAD: never past the longest VARCHAR2, nor built first.
CREATE OR REPLACE FUNCTION est03.ora_pad(s text, n numeric, p text, on_left boolean) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    w numeric := trunc(n);
    r text;
BEGIN
    IF s IS NULL OR w IS NULL OR p IS NULL OR p = '' OR w <= 0 THEN
        RETURN NULL;
    END IF;
    IF w > 4000 THEN
        RAISE EXCEPTION 'ORA-01489: result of string concatenation is too long' USING ERRCODE = '22001';
    END IF;
    r := CASE WHEN on_left THEN lpad(s, w::integer, p) ELSE rpad(s, w::integer, p) END;
    RETURN est03.ora_vc(r);
END $$;

CREATE OR REPLACE FUNCTION est03.ora_lpad(s text, n numeric, p text DEFAULT ' ') RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_pad(s, n, p, true) $$;
CREATE OR REPLACE FUNCTION est03.ora_rpad(s text, n numeric, p text DEFAULT ' ') RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT est03.ora_pad(s, n, p, false) $$;

-- REPLACE: a NULL or empty search leaves the text as it is; the result's
-- length is known before it is built.
CREATE OR REPLACE FUNCTION est03.ora_replace(s text, a text, b text DEFAULT NULL) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    found bigint;
BEGIN
    IF s IS NULL OR a IS NULL OR a = '' THEN
        RETURN s;
    END IF;
    found := (octet_length(s) - octet_length(replace(s, a, ''))) / octet_length(a);
    IF octet_length(s) + found * (coalesce(octet_length(b), 0) - octet_length(a)) > 4000 THEN
        RAISE EXCEPTION 'ORA-01489: result of string concatenation is too long' USING ERRCODE = '22001';
    END IF;
    RETURN nullif(replace(s, a, coalesce(b, '')), '');
END $$;

-- TRIM([LEADING|TRAILING|BOTH] c FROM s): c is one character.
CREATE OR REPLACE FUNCTION est03.ora_trim_from(s text, c text, mode text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF c IS NOT NULL AND length(c) <> 1 THEN
        RAISE EXCEPTION 'ORA-30001: trim set should have only one character' USING ERRCODE = '22023';
    END IF;
    IF s IS NULL OR c IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN nullif(CASE mode WHEN 'LEADING' THEN ltrim(s, c) WHEN 'TRAILING' THEN rtrim(s, c) ELSE btrim(s, c) END, '');
END $$;

-- ASCII: the first character's bytes read as one number, as Oracle does in UTF-8.
CREATE OR REPLACE FUNCTION est03.ora_ascii(s text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT sum(get_byte(b, i)::numeric * 256 ^ (length(b) - 1 - i))
      FROM (SELECT convert_to(left(s, 1), 'UTF8') AS b) AS c, generate_series(0, length(b) - 1) AS i
     WHERE s IS NOT NULL AND s <> ''
$$;

-- ADD_MONTHS: the last day of a month goes to the last day of the other;
-- the time of day stays.
CREATE OR REPLACE FUNCTION est03.ora_add_months(d timestamp, n numeric) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN d::date = (date_trunc('month', d) + interval '1 month - 1 day')::date
        THEN (date_trunc('month', d) + interval '1 month' * (trunc(n) + 1) - interval '1 day' + d::time)::timestamp(0)
        ELSE (d + interval '1 month' * trunc(n))::timestamp(0)
    END
$$;

CREATE OR REPLACE FUNCTION est03.ora_last_day(d timestamp) RETURNS timestamp(0)
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT (date_trunc('month', d) + interval '1 month - 1 day' + d::time)::timestamp(0)
$$;

-- MONTHS_BETWEEN: whole months when the days of the month agree or both
-- are last days; otherwise the rest counts in 31-day months, time included.
CREATE OR REPLACE FUNCTION est03.ora_months_between(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE
        WHEN extract(day FROM a) = extract(day FROM b)
          OR (a::date = est03.ora_last_day(a)::date AND b::date = est03.ora_last_day(b)::date)
        THEN (extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b)
        ELSE (extract(year FROM a) - extract(year FROM b)) * 12 + extract(month FROM a) - extract(month FROM b)
             + (extract(day FROM a) - extract(day FROM b)) / 31
             + (extract(epoch FROM a::time) - extract(epoch FROM b::time)) / (86400 * 31)
    END
$$;

-- CAST(x AS NUMBER(p, s)): rounded to the scale, refused past the precision.
CREATE OR REPLACE FUNCTION est03.ora_cast_number(v numeric, p integer, s integer) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    r numeric := round(v, s);
BEGIN
    IF abs(r) >= 10::numeric ^ (p - s) THEN
        RAISE EXCEPTION 'ORA-01438: value larger than specified precision allowed for this column' USING ERRCODE = '22003';
    END IF;
    RETURN r;
END $$;

-- CAST(x AS VARCHAR2(n) | CHAR(n)): too long is refused, never cut; CHAR pads.
CREATE OR REPLACE FUNCTION est03.ora_cast_text(v text, n integer, fixed boolean) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF v IS NULL OR v = '' THEN
        RETURN NULL;
    END IF;
    IF length(v) > n THEN
        RAISE EXCEPTION 'ORA-25137: Data value out of range' USING ERRCODE = '22001';
    END IF;
    RETURN CASE WHEN fixed THEN rpad(v, n) ELSE v END;
END $$;

-- A scalar sub-query found a second row.
CREATE OR REPLACE FUNCTION est03.ora_too_many_rows(v anyelement) RETURNS anyelement
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    RAISE EXCEPTION 'ORA-01427: single-row subquery returns more than one row' USING ERRCODE = '21000';
END $$;
